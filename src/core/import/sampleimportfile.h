#pragma once
#include <string>

// Which reader a file chosen for import belongs to, as far as its first bytes tell: a
// RIFF file names its form type right after its size, so a WAV file called "take.wave"
// or a SoundFont called "bank.wav" is still recognised.
namespace SampleImportFile {

enum class Kind {
    Wave,      // RIFF form type "WAVE"
    SoundFont, // RIFF form type "sfbk"
    Unknown,   // cannot be read, shorter than 12 bytes, not RIFF, or another form type
};

Kind kindByContent(const std::string& path);

} // namespace SampleImportFile
