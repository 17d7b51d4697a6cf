#include "core/files/bytesource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ByteSource::readU16(uint64_t offset, uint16_t& value)
{
    uint8_t b[2];
    if (!read(offset, b, sizeof b))
        return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ByteSource::readU32(uint64_t offset, uint32_t& value)
{
    uint8_t b[4];
    if (!read(offset, b, sizeof b))
        return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
            (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool MemoryByteSource::read(uint64_t offset, void* dest, std::size_t length)
{
    if (!holds(offset, length))
        return false;
    if (length > 0)
        std::memcpy(dest, m_data + offset, length);
    return true;
}

FileByteSource::~FileByteSource()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool FileByteSource::open(const char* path)
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    // A pipe or a device under the name would block the open (a pipe until someone
    // writes to it): its type is looked at first, and the open itself does not wait, in
    // case the name changed in between. Reading a regular file never waits anyway.
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(info.st_size);
    m_window.clear();
    m_windowStart = 0;
    return true;
}

bool FileByteSource::read(uint64_t offset, void* dest, std::size_t length)
{
    if (m_fd < 0 || !holds(offset, length))
        return false;
    if (length > kSmallRead)
        return readFully(offset, dest, length);
    const bool inWindow = offset >= m_windowStart && offset - m_windowStart <= m_window.size() &&
                          length <= m_window.size() - (offset - m_windowStart);
    if (!inWindow) {
        m_window.resize(static_cast<std::size_t>(std::min<uint64_t>(kWindow, m_size - offset)));
        m_windowStart = offset;
        if (!readFully(offset, m_window.data(), m_window.size())) {
            m_window.clear();
            return false;
        }
    }
    if (length > 0)
        std::memcpy(dest, m_window.data() + (offset - m_windowStart), length);
    return true;
}

bool FileByteSource::readFully(uint64_t offset, void* dest, std::size_t length)
{
    auto* bytes = static_cast<uint8_t*>(dest);
    while (length > 0) {
        ssize_t n = pread(m_fd, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // the file shrank or cannot be read: treat as missing bytes
        bytes += n;
        offset += static_cast<uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}
