#include "samples/wavpaths.h"

#include <cctype>
#include <cstdio>

namespace WavPaths {
namespace {

const std::string kExtension = ".wav";

} // namespace

bool hasWavExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - nameStart < kExtension.size())
        return false;
    const std::size_t at = path.size() - kExtension.size();
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[at + i])) != kExtension[i])
            return false;
    return true;
}

std::string withWavExtension(const std::string& path)
{
    return hasWavExtension(path) ? path : path + kExtension;
}

std::string withoutWavExtension(const std::string& path)
{
    return hasWavExtension(path) ? path.substr(0, path.size() - kExtension.size()) : path;
}

std::string numberedFile(const std::string& base, unsigned slot)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%.2u.wav", (slot + 1) % 100);
    return base + suffix;
}

} // namespace WavPaths
