#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteSource;
class Logger;
class Ziduz2000;

// The sound file (.p2s): one sound, no header. Its 152 parameter bytes (the sound record
// in nibble pairs, as the image holds them), the word count N as a little-endian u32, N
// little-endian u16 sample words and the 255-byte name field: 411 + 2N bytes. It is
// loaded into and saved from whichever sound the user is on.
namespace SoundFile {

constexpr std::size_t kParamBytes = 152;
constexpr std::size_t kCountOffset = kParamBytes;
constexpr std::size_t kWordsOffset = kCountOffset + 4;
constexpr std::size_t kNameBytes = 255;
constexpr uint64_t kFixedBytes = kWordsOffset + kNameBytes; // 411: a sound without words

// What a file holds, checked and ready to replace a sound.
struct Contents {
    std::array<unsigned char, kParamBytes> params{};
    // At most one slot's words, each kept to 0..4095.
    std::vector<uint16_t> words;
    // The name field's text up to its first NUL, at most 254 characters.
    std::string name;
};

// A name field's text: up to its first NUL, at most the 254 characters a name keeps.
std::string nameOf(const char* field);

// Reads a whole sound file: false, with `contents` untouched, unless the source holds
// the 156 bytes of parameters and count and then all N words and the name (counted in
// 64 bits; bytes after the name are ignored). Of more words than a slot holds only the
// first slot-full is kept; the name is read behind all N of them.
bool read(ByteSource& source, Contents& contents);

// Replaces sound 0..15 with the contents: the sound is emptied (which lays memory out
// anew), the name read is logged as "name: %s", then the parameter bytes, words and name
// are stored, the records decoded and memory laid out again. Slot words after the file's
// keep what they were. Cannot fail; `logger` may be null.
void apply(Ziduz2000& image, unsigned char sound, const Contents& contents, Logger* logger);

// read + apply from a file; false, with the image unchanged, when the file cannot be
// opened or is not a whole sound file.
bool load(Ziduz2000& image, unsigned char sound, const std::string& path, Logger* logger);

// The bytes a save of sound 0..15 writes: its parameter bytes as they stand, at most one
// slot's words by its record's length, and its whole name field.
std::vector<uint8_t> encode(const Ziduz2000& image, unsigned char sound);

// encode, written atomically: false, with an existing file left as it was, when anything
// fails.
bool save(const Ziduz2000& image, unsigned char sound, const std::string& path);

} // namespace SoundFile
