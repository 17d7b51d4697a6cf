#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Random access to the bytes of an outside file, so the file readers parse memory and
// disk with the same code and never read past what is really there.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Copies exactly `length` bytes from `offset`; false when they are not all there.
    virtual bool read(uint64_t offset, void* dest, std::size_t length) = 0;

    // True when `length` bytes starting at `offset` lie inside the source (no overflow).
    bool holds(uint64_t offset, uint64_t length) const
    {
        return offset <= size() && length <= size() - offset;
    }
    // Little-endian fields; false when they are not all there.
    bool readU16(uint64_t offset, uint16_t& value);
    bool readU32(uint64_t offset, uint32_t& value);
    bool readId(uint64_t offset, char id[4]) { return read(offset, id, 4); }
};

class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void* dest, std::size_t length) override;

private:
    const uint8_t* m_data;
    std::size_t m_size;
};

// A regular file opened for reading; reads that meet the file's end fail.
class FileByteSource : public ByteSource
{
public:
    FileByteSource() = default;
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    // False when the path cannot be opened or is not a regular file (a pipe, a device or
    // a folder is refused at once, never waited on).
    bool open(const char* path);
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void* dest, std::size_t length) override;

private:
    bool readFully(uint64_t offset, void* dest, std::size_t length);

    // Chunk walks make many small reads; they are served from one window of the file.
    static constexpr std::size_t kSmallRead = 4096;
    static constexpr std::size_t kWindow = 65536;

    int m_fd = -1;
    uint64_t m_size = 0;
    std::vector<uint8_t> m_window;
    uint64_t m_windowStart = 0;
};
