#pragma once
#include <cstddef>
#include <string>

// Writes a file so that it is either completely replaced or left as it was: the bytes go
// to a temporary file in the target's folder, every write and the close are checked, and
// only then is the temporary renamed over the target. Dropping the writer without a
// successful commit() removes the temporary.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool ok() const { return m_ok; }
    bool write(const void* data, std::size_t size);
    bool writeU16LE(unsigned value);
    bool writeU32LE(unsigned long value);
    // Closes and renames; false (target untouched) when anything failed on the way.
    bool commit();
    // Why the save failed, for the log; empty while all is well.
    const std::string& error() const { return m_error; }

    // Test seam: every writer fails once this many bytes have been written in total by
    // writers created afterwards (negative: never). Lets tests running as root see the
    // failure path without full disks or device nodes.
    static void failAfterBytes(long long bytes);

private:
    void fail(const std::string& why);

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_ok = false;
    bool m_committed = false;
    long long m_written = 0;
    long long m_failAfter = -1;
    std::string m_error;
};
