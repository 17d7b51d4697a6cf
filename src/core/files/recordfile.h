#pragma once
#include <cstddef>
#include <string>

class ByteSource;
class Ziduz2000;

// One record of the image alone in a file, in the nibble-pair form it travels in: nothing
// but the pair bytes: the preset file and the map file.
namespace RecordFile {

// The source's first `count` bytes; false when it holds fewer (a longer source is fine).
bool read(ByteSource& source, unsigned char* pairs, std::size_t count);
// The same from the file at `path`; false too when it cannot be opened.
bool load(const std::string& path, unsigned char* pairs, std::size_t count);
// Writes `count` bytes atomically: false, with an existing file left as it was, when
// anything fails.
bool save(const std::string& path, const unsigned char* pairs, std::size_t count);
// Makes `pairs` the record's stored bytes, then decodes the image and lays its sample
// memory out again, which leaves every stored byte in canonical form.
void apply(Ziduz2000& image, unsigned char* stored, const unsigned char* pairs, std::size_t count);

} // namespace RecordFile
