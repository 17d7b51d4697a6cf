#include "core/files/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
long long g_failAfterBytes = -1;

mode_t defaultFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

void AtomicFileWriter::failAfterBytes(long long bytes)
{
    g_failAfterBytes = bytes;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path), m_failAfter(g_failAfterBytes)
{
    std::string templ = path + ".XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    if (m_fd < 0) {
        fail(std::string("cannot create temporary file: ") + std::strerror(errno));
        return;
    }
    m_tempPath = name.data();
    struct stat existing;
    mode_t mode = (stat(path.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : defaultFileMode();
    fchmod(m_fd, mode);
    m_ok = true;
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0)
        close(m_fd);
    if (!m_committed && !m_tempPath.empty())
        unlink(m_tempPath.c_str());
}

void AtomicFileWriter::fail(const std::string& why)
{
    if (m_ok || m_error.empty())
        m_error = why;
    m_ok = false;
}

bool AtomicFileWriter::write(const void* data, std::size_t size)
{
    if (!m_ok)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        std::size_t chunk = size;
        if (m_failAfter >= 0) {
            if (m_written >= m_failAfter) {
                fail("write failed: no space left on device (injected)");
                return false;
            }
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(m_failAfter - m_written));
        }
        ssize_t n = ::write(m_fd, bytes, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(std::string("write failed: ") + (n < 0 ? std::strerror(errno) : "nothing written"));
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        m_written += n;
    }
    return true;
}

bool AtomicFileWriter::writeU16LE(unsigned value)
{
    unsigned char b[2] = {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF)};
    return write(b, sizeof b);
}

bool AtomicFileWriter::writeU32LE(unsigned long value)
{
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    return write(b, sizeof b);
}

bool AtomicFileWriter::commit()
{
    if (!m_ok)
        return false;
    if (fsync(m_fd) != 0) {
        fail(std::string("sync failed: ") + std::strerror(errno));
        return false;
    }
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        fail(std::string("close failed: ") + std::strerror(errno));
        return false;
    }
    if (rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        fail(std::string("rename failed: ") + std::strerror(errno));
        return false;
    }
    m_committed = true;
    return true;
}
