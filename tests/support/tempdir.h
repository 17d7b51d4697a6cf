#pragma once
// Whole files written and read in one call, and a folder of the test's own to put them in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes `bytes` (a container of one-byte elements: vector, string, array) to `path`,
// replacing any file there.
template <typename Bytes>
void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    static_assert(sizeof(*bytes.data()) == 1, "writeFileBytes writes one-byte elements");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The whole contents of a file; empty when it cannot be read.
inline std::vector<uint8_t> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string readFileText(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A folder of the test's own under the system's temporary folder, removed with everything
// in it when the test ends. mkdtemp makes the name unique, so the same test running in
// several build folders at once never shares a folder.
class TempDir
{
public:
    explicit TempDir(const std::string& prefix = "karvenna")
    {
        std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            path = name.data();
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    // Writes `bytes` to a file of the folder and returns its path.
    template <typename Bytes>
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string target = file(name);
        writeFileBytes(target, bytes);
        return target;
    }

    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator()));
    }

    std::filesystem::path path;
};
