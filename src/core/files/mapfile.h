#pragma once
#include <array>
#include <cstddef>
#include <string>

class ByteSource;
class Ziduz2000;

// The map file (.p2m): one map's 22 record bytes in nibble-pair form, 44 bytes, nothing
// else (no header, no map number, no checksum). It is loaded into and saved from
// whichever map the user is on.
namespace MapFile {

constexpr std::size_t kBytes = 44;
using Pairs = std::array<unsigned char, kBytes>;

// The source's first 44 bytes; false when it holds fewer (a longer source is fine).
bool read(ByteSource& source, Pairs& pairs);

// Makes `pairs` the stored bytes of map 0..15, decodes the image and lays its sample
// memory out again, which leaves every stored byte in canonical form. False (nothing
// changed) for a map out of range.
bool apply(Ziduz2000& image, unsigned map, const Pairs& pairs);

// read + apply from a file; false, with the image unchanged, when the file cannot be
// opened or holds fewer than 44 bytes.
bool load(Ziduz2000& image, unsigned map, const std::string& path);

// Writes the map's 44 stored bytes as they stand, atomically: false, with an existing
// file left as it was, when anything fails.
bool save(const Ziduz2000& image, unsigned map, const std::string& path);

} // namespace MapFile
