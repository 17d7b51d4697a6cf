#pragma once
#include <array>
#include <cstddef>
#include <string>

class ByteSource;
class Ziduz2000;

// The preset file (.p2p): one preset's 47 record bytes in nibble-pair form, 94 bytes,
// nothing else (no header, no preset number, no checksum). It is loaded into and saved
// from whichever preset the user is on. Presets are 0..11; any other number changes and
// writes nothing (false).
namespace PresetFile {

constexpr std::size_t kBytes = 94;
using Pairs = std::array<unsigned char, kBytes>;

// The source's first 94 bytes; false when it holds fewer (a longer source is fine).
bool read(ByteSource& source, Pairs& pairs);
// The pairs become the preset's stored bytes; the image is decoded and laid out again.
bool apply(Ziduz2000& image, unsigned preset, const Pairs& pairs);
// The whole file is read before anything changes: one that cannot be opened or holds
// fewer than 94 bytes leaves the image as it was.
bool load(Ziduz2000& image, unsigned preset, const std::string& path);
// The preset's 94 stored bytes as they stand, written atomically.
bool save(const Ziduz2000& image, unsigned preset, const std::string& path);
// Preset `from`'s stored bytes onto preset `to`, then the image is decoded.
bool copy(Ziduz2000& image, unsigned from, unsigned to);

} // namespace PresetFile
