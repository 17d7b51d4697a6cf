/*
 * Reads, encodes and applies the .p2s sound file. read checks every size against the source and
 * fills a staged Contents, which replaces the caller's only on success. apply empties the target
 * sound, then stores the parameters, words and name and lays memory out again. encode builds the
 * bytes that save hands to AtomicFileWriter.
 */
#include "core/files/soundfile.h"

#include "core/base/logger.h"
#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/image/ziduz2000.h"

#include <algorithm>
#include <cstring>

static_assert(SoundFile::kParamBytes == Ziduz2000::kSoundParamBytes);
static_assert(SoundFile::kNameBytes == Ziduz2000::kNameBytes);

namespace SoundFile {
namespace {

constexpr uint16_t kMaxWord = Ziduz2000::kMaxWord;

} // namespace

std::string nameOf(const char* field)
{
    // strnlen stops at the first NUL or after kMaxNameChars, so a field without a NUL still yields
    // a bounded name.
    return std::string(field, strnlen(field, Ziduz2000::kMaxNameChars));
}

bool read(ByteSource& source, Contents& contents)
{
    uint32_t count = 0;
    if (!source.holds(0, kWordsOffset) || !source.readU32(kCountOffset, count))
        return false;
    // Kept in 64 bits so a huge count cannot wrap. For example, count 0xFFFFFFFF gives 8589934590
    // bytes, which holds rejects for any source smaller than that.
    const uint64_t wordBytes = 2 * uint64_t(count);
    if (!source.holds(kWordsOffset, wordBytes + kNameBytes))
        return false;

    Contents staged;
    if (!source.read(0, staged.params.data(), kParamBytes))
        return false;
    // Only one slot's worth of words is converted, but the name is still read behind all count
    // words, where the file places it.
    const std::size_t kept = std::min<uint32_t>(count, Ziduz2000::kSlotWords);
    std::vector<uint8_t> raw(2 * kept);
    if (!source.read(kWordsOffset, raw.data(), raw.size()))
        return false;
    staged.words.resize(kept);
    for (std::size_t k = 0; k < kept; ++k)
        staged.words[k] = std::min<uint16_t>(uint16_t(raw[2 * k] | (raw[2 * k + 1] << 8)), kMaxWord);
    // The extra zeroed byte guarantees nameOf a terminator after the 255 bytes read.
    char field[kNameBytes + 1] = {};
    if (!source.read(kWordsOffset + wordBytes, field, kNameBytes))
        return false;
    staged.name = nameOf(field);
    contents = std::move(staged);
    return true;
}

void apply(Ziduz2000& image, unsigned char sound, const Contents& contents, Logger* logger)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    image.deleteSample(sound);
    if (logger != nullptr)
        logger->log("name: %s", contents.name.c_str());
    std::memcpy(image.m_soundparam_au8[sound], contents.params.data(), kParamBytes);
    std::copy(contents.words.begin(), contents.words.end(), image.getSampleData(sound));
    image.setSampleName(contents.name.c_str(), sound);
    image.updateStructsFromParamBytes();
    image.remapMemory();
}

bool load(Ziduz2000& image, unsigned char sound, const std::string& path, Logger* logger)
{
    FileByteSource source;
    Contents contents;
    if (sound >= Ziduz2000::kSounds || !source.open(path.c_str()) || !read(source, contents))
        return false;
    apply(image, sound, contents, logger);
    return true;
}

std::vector<uint8_t> encode(const Ziduz2000& image, unsigned char sound)
{
    // Capped at kSlotWords so the count written always matches the number of words written after
    // it.
    const uint32_t count = std::min(image.getSampleWords(sound), Ziduz2000::kSlotWords);
    std::vector<uint8_t> bytes(kFixedBytes + 2 * std::size_t(count));
    std::memcpy(bytes.data(), image.m_soundparam_au8[sound], kParamBytes);
    for (int i = 0; i < 4; ++i)
        bytes[kCountOffset + i] = uint8_t(count >> (8 * i));
    const uint16_t* words = image.getSampleData(sound);
    uint8_t* out = bytes.data() + kWordsOffset;
    for (uint32_t k = 0; k < count; ++k) {
        *out++ = uint8_t(words[k] & 0xFF);
        *out++ = uint8_t(words[k] >> 8);
    }
    std::memcpy(out, image.getSampleName(sound), kNameBytes);
    return bytes;
}

bool save(const Ziduz2000& image, unsigned char sound, const std::string& path)
{
    if (sound >= Ziduz2000::kSounds)
        return false;
    const std::vector<uint8_t> bytes = encode(image, sound);
    AtomicFileWriter writer(path);
    return writer.write(bytes.data(), bytes.size()) && writer.commit();
}

} // namespace SoundFile
