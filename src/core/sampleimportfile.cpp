/*
 * Tells a WAVE file from a SoundFont by reading the 12-byte RIFF header at the start of the file
 * rather than going by the file's name.
 */
#include "core/sampleimportfile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace SampleImportFile {
namespace {

// "RIFF", the 32-bit size of what follows, the 4-byte form type.
constexpr std::size_t kRiffHeaderBytes = 12;

// Lets the unique_ptr close the file on every return path.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

Kind kindByContent(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    unsigned char header[kRiffHeaderBytes];
    // A file that cannot be opened, or is shorter than the header, counts as Unknown.
    if (!file || std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return Kind::Unknown;
    if (std::memcmp(header, "RIFF", 4) != 0)
        return Kind::Unknown;
    // The form type stands at bytes 8 to 11, after the tag and the size; the size is not checked.
    if (std::memcmp(header + 8, "WAVE", 4) == 0)
        return Kind::Wave;
    if (std::memcmp(header + 8, "sfbk", 4) == 0)
        return Kind::SoundFont;
    return Kind::Unknown;
}

} // namespace SampleImportFile
