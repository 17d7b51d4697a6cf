#pragma once
#include <string>

// How the file commands tell whether a chosen path already names a file of their kind.
// Only the file name part (after the last '/') is looked at, never the folders, so a
// folder called "drums.wav" or "maps.p2m" decides nothing.
namespace FileExtension {

enum class Match_te : unsigned char {
    EndsWithAnyCase,       // "song.WAV" has ".wav"; "song.wav.old" has not
    ContainsCaseSensitive, // "x.p2m.old" has ".p2m"; "x.P2M" has not
};

// The file name part of `path` has `extension` by `rule`.
bool has(const std::string& path, const std::string& extension, Match_te rule);
// `path`, with `extension` appended unless it already has it by `rule`.
std::string with(const std::string& path, const std::string& extension, Match_te rule);

} // namespace FileExtension
