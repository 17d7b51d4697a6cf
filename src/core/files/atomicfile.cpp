/*
 * Resolves the save path through symbolic links and checks the target. It then writes to a mkstemp
 * temporary beside the target and, on commit, renames the temporary over it. Once fail() clears
 * m_ok, write and commit refuse. The destructor closes the descriptor and unlinks the temporary
 * unless the rename succeeded. Two file-scope settings, read by each new writer, let tests inject
 * failures.
 */
#include "core/files/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Copied into each writer at construction; each writer counts its own bytes against it.
long long g_failAfterBytes = -1;
int g_writingRefusedWith = 0;

mode_t defaultFileMode()
{
    // The umask can only be read by setting it, so it is put straight back; a umask of 022 gives
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

void AtomicFileWriter::failAfterBytes(long long bytes)
{
    g_failAfterBytes = bytes;
}

void AtomicFileWriter::refuseWritingWith(int error)
{
    g_writingRefusedWith = error;
}

namespace {
constexpr int kMaxLinkHops = 40; // as the kernel's own limit for one path

// Why the system would not let the program write the file, or 0.
int writingRefusal(const std::string& path)
{
    if (g_writingRefusedWith != 0)
        return g_writingRefusedWith;
    return access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

std::string folderOf(const std::string& path)
{
    // Keeps the trailing slash so a relative link can be appended: "dir/link" gives "dir/", and a
    // bare name gives the empty text.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

bool readLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        // A result that fills the buffer may have been cut off, so the buffer doubles (256, 512,
        // ...) until the result fits with room to spare.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

bool AtomicFileWriter::resolveTarget(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    // Follows at most 41 links. When lstat fails, the walk ends on that path, so a dangling link
    // leads to a new file where it points.
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true; // a file, something else, or nothing yet: it is the target
        std::string next;
        if (!readLink(target, next)) {
            error = std::string("cannot read the link: ") + std::strerror(errno);
            return false;
        }
        // A relative link leads from the folder the link stands in.
        target = (!next.empty() && next[0] == '/') ? next : folderOf(target) + next;
    }
    error = std::string("cannot follow the link: ") + std::strerror(ELOOP);
    return false;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_failAfter(g_failAfterBytes)
{
    std::string error;
    if (!resolveTarget(path, m_path, error)) {
        fail(error);
        return;
    }
    mode_t mode = 0;
    if (!checkTarget(mode))
        return;
    // The temporary stands in the resolved target's folder, so the rename stays within one folder.
    std::string templ = m_path + ".XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    if (m_fd < 0) {
        fail(std::string("cannot create temporary file: ") + std::strerror(errno));
        return;
    }
    m_tempPath = name.data();
    // Gives the temporary the target's mode before any byte lands, so the renamed file keeps it.
    fchmod(m_fd, mode);
    m_ok = true;
}

// Only a regular file its owner may write is replaced, keeping its mode. A device, a pipe
// or a folder under the name is never renamed over.
bool AtomicFileWriter::checkTarget(mode_t& mode)
{
    struct stat existing;
    // A missing target (ENOENT) gets the default mode; any other stat error refuses.
    if (stat(m_path.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            fail(std::string("cannot be opened for writing: ") + std::strerror(errno));
            return false;
        }
        mode = defaultFileMode();
        return true;
    }
    if (!S_ISREG(existing.st_mode)) {
        fail("cannot be opened for writing: not a regular file");
        return false;
    }
    // The owner's write permission, which root is not held to; then the system's own
    // answer, with its reason (a read-only file system is not a permission).
    if ((existing.st_mode & S_IWUSR) == 0) {
        fail(std::string("cannot be opened for writing: ") + std::strerror(EACCES));
        return false;
    }
    if (const int refusal = writingRefusal(m_path); refusal != 0) {
        fail(std::string("cannot be opened for writing: ") + std::strerror(refusal));
        return false;
    }
    // Keeps the permission, set-id and sticky bits and drops the file-type bits.
    mode = existing.st_mode & 07777;
    return true;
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
    // Keeps the first reason: later failures do not overwrite it.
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
        // Cuts the chunk to end exactly at the injected limit. With a limit of 10, 6 bytes written
        // and 8 asked, 4 are written and the next round fails.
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
    // Low byte first: 0x1234 is written as 0x34, then 0x12.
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
    // Syncs before the rename, so the target's name never leads to bytes not yet on disk.
    if (fsync(m_fd) != 0) {
        fail(std::string("sync failed: ") + std::strerror(errno));
        return false;
    }
    // m_fd is cleared before close, so the destructor never closes it again, even when close
    // fails.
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
