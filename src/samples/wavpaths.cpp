/*
 * Builds and tests WAV file names for the sample pages, handing the extension test and append to
 * FileExtension with one shared ending and case rule.
 */
#include "samples/wavpaths.h"

#include "core/files/fileextension.h"

#include <cstdio>

namespace WavPaths {
namespace {

const std::string kExtension = ".wav";
constexpr FileExtension::Match_te kRule = FileExtension::Match_te::EndsWithAnyCase;

} // namespace

bool hasWavExtension(const std::string& path)
{
    return FileExtension::has(path, kExtension, kRule);
}

std::string withWavExtension(const std::string& path)
{
    return FileExtension::with(path, kExtension, kRule);
}

std::string withoutWavExtension(const std::string& path)
{
    return hasWavExtension(path) ? path.substr(0, path.size() - kExtension.size()) : path;
}

std::string numberedFile(const std::string& base, unsigned slot)
{
    char suffix[16];
    // The slot is shown one-based in at least two digits: slot 0 gives "_01.wav" and slot 15 gives
    // "_16.wav". The % 100 keeps the number to two digits.
    std::snprintf(suffix, sizeof suffix, "_%.2u.wav", (slot + 1) % 100);
    return base + suffix;
}

} // namespace WavPaths
