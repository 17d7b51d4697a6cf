#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

// Writes a file so that it is either completely replaced or left as it was: the bytes go
// to a temporary file in the target's folder, every write and the close are checked, and
// only then is the temporary renamed over the target. Dropping the writer without a
// successful commit() removes the temporary.
//
// A target that is a symbolic link stays one: the file it leads to is replaced, from a
// temporary in that file's folder. A target that is not a regular file (a device, a pipe,
// a folder) or whose owner may not write it is refused and left untouched. The new file
// keeps the mode of the file it replaces; a new one gets the usual mode under the umask.
// A hard link of the target keeps the old contents (the new file is a file of its own).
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
    // Test seam: the system's answer, for writers created afterwards, when asked whether an
    // existing target may be written: this error (EROFS for a read-only file system, say),
    // or 0 to ask the system. Lets tests running as root see it refuse.
    static void refuseWritingWith(int error);

    // Where a save of `path` lands: `path` itself, or the file its symbolic links lead
    // to. False, with the reason, for a chain of links that does not end.
    static bool resolveTarget(const std::string& path, std::string& target, std::string& error);

private:
    void fail(const std::string& why);
    bool checkTarget(mode_t& mode);

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_ok = false;
    bool m_committed = false;
    long long m_written = 0;
    long long m_failAfter = -1;
    std::string m_error;
};
