#pragma once
#include <string>

// How the sample pages read and build WAV file names. Only a file name's own extension
// counts, in any case: a folder called "drums.wav" makes nothing a WAV file.
namespace WavPaths {

// The file name (the part after the last '/') ends in ".wav", in any case.
bool hasWavExtension(const std::string& path);
// The path, with ".wav" appended unless it already has that extension.
std::string withWavExtension(const std::string& path);
// The path without its ".wav" extension, or the whole path when it has none.
std::string withoutWavExtension(const std::string& path);
// The file "Save all" writes for slot 0..15: the base, "_", the slot number 01..16 and
// ".wav".
std::string numberedFile(const std::string& base, unsigned slot);

} // namespace WavPaths
