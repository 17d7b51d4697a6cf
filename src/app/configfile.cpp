/*
 * Finds, reads and rewrites the settings file. Reading goes through one stdio handle that the
 * block owners share, opened only on a regular file. Writing collects the bytes in a memory
 * stream; replaceWith then creates the folder and commits them through the atomic writer.
 */
#include "app/configfile.h"

#include "core/files/atomicfile.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
bool isSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

// Falls back from the given home to the running user's password-database entry, then to the
// working folder, so the base path is never empty.
std::string homeFolder(const char* home)
{
    if (isSet(home))
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && isSet(entry->pw_dir))
        return entry->pw_dir;
    return ".";
}
} // namespace

std::string ConfigFile::pathFor(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules ask.
    std::string base = (isSet(xdgConfigHome) && xdgConfigHome[0] == '/')
                           ? std::string(xdgConfigHome)
                           : homeFolder(home) + "/.config";
    return base + "/karvenna/" + kFileName;
}

std::string ConfigFile::defaultPath()
{
    return pathFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

ConfigFile::ConfigFile(std::string path) : m_path(std::move(path)) {}

ConfigFile::~ConfigFile()
{
    close();
}

bool ConfigFile::openForReading()
{
    close();
    // A folder, a pipe or a device under the file's name is not a settings file; opening
    // a pipe would even block the start.
    struct stat info {};
    if (stat(m_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Nor does the open wait, should the name have changed in between.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // On success the stream owns the descriptor and fclose closes both; only when fdopen fails
    // must the descriptor be closed here.
    m_file = fdopen(fd, "rb");
    if (m_file == nullptr)
        ::close(fd);
    return m_file != nullptr;
}

bool ConfigFile::readByte(unsigned char& byte)
{
    if (m_file == nullptr)
        return false;
    unsigned char value = 0;
    if (std::fread(&value, 1, 1, m_file) != 1)
        return false;
    byte = value;
    return true;
}

void ConfigFile::close()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool ConfigFile::replaceWith(const std::vector<unsigned char>& bytes, std::string& error) const
{
    std::error_code code;
    std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, code);
        if (code) {
            error = "cannot create " + folder.string() + ": " + code.message();
            return false;
        }
    }
    AtomicFileWriter writer(m_path);
    // commit is reached whether or not the writer opened, so its result and error text alone
    // decide the outcome.
    if (writer.ok())
        writer.write(bytes.data(), bytes.size());
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

// open_memstream keeps m_buffer and m_size current through the pointers it is given; a failure
// leaves m_file null.
MemoryStream::MemoryStream() : m_file(open_memstream(&m_buffer, &m_size)) {}

MemoryStream::~MemoryStream()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    // The buffer stays ours to free even after fclose, and free on null does nothing.
    std::free(m_buffer);
}

bool MemoryStream::finish(std::vector<unsigned char>& bytes)
{
    if (m_file == nullptr)
        return false;
    // fclose flushes the stream, so m_buffer and m_size hold every written byte only after it; an
    // earlier write error still counts as failure.
    bool ok = std::ferror(m_file) == 0;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (ok)
        bytes.assign(m_buffer, m_buffer + m_size);
    return ok;
}
