// The .p2k data file (the whole image) and the WAV export of one slot.
//
// .p2k layout, little-endian, no padding: "P2K01"; the sound, preset and map nibble
// blocks (in that order); per slot a u32 word count and that many u16 words; the 16
// names of 255 bytes.
#include "core/image/ziduz2000.h"

#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/base/logger.h"
#include "core/files/wave.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The first five bytes of every data file. parseDataFile compares them byte for byte and
// writeDataFile writes them first. The array is sized by its initialiser, so it carries no
// terminating zero.
constexpr char kMagic[] = {'P', '2', 'K', '0', '1'};
constexpr std::size_t kMagicBytes = sizeof kMagic;
constexpr std::size_t kSoundBlockBytes = Ziduz2000::kSounds * Ziduz2000::kSoundParamBytes;
constexpr std::size_t kPresetBlockBytes = Ziduz2000::kPresets * Ziduz2000::kPresetParamBytes;
constexpr std::size_t kMapBlockBytes = Ziduz2000::kMaps * Ziduz2000::kMapParamBytes;
// Offset of the first slot's word count: the magic plus the three record blocks, whose sizes never
// vary.
constexpr std::size_t kRecordsEnd = kMagicBytes + kSoundBlockBytes + kPresetBlockBytes + kMapBlockBytes;
constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kWordBytes = 2;
constexpr std::size_t kNameBlockBytes = Ziduz2000::kSlots * Ziduz2000::kNameBytes;
// Size of a file in which every slot holds the most words a slot can take; load refuses anything
// larger before reading it.
constexpr std::size_t kMaxFileBytes =
    kRecordsEnd + Ziduz2000::kSlots * (kCountBytes + kWordBytes * std::size_t(Ziduz2000::kSlotWords)) + kNameBlockBytes;
static_assert(kRecordsEnd == 4269, "record blocks end where the slots begin");

// Where the parts of a checked data file lie in its bytes.
struct DataFileView
{
    const uint8_t* sounds = nullptr;
    const uint8_t* presets = nullptr;
    const uint8_t* maps = nullptr;
    // Word counts are copied from the file after the check against kSlotWords. The pointers point
    // into the parsed bytes and stay valid only while those bytes live.
    uint32_t counts[Ziduz2000::kSlots] = {};
    const uint8_t* words[Ziduz2000::kSlots] = {};
    const uint8_t* names = nullptr;
};

uint32_t readU32LE(const uint8_t* p)
{
    // The lowest byte comes first. The caller must already have checked that four bytes remain.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Empty when the bytes are one complete data file, otherwise why they are not. Every
// length is compared with the bytes left, so nothing can overflow or read past the end.
std::string parseDataFile(const uint8_t* data, std::size_t size, DataFileView& view)
{
    if (!data || size < kMagicBytes)
        return "file too short for a data file";
    if (std::memcmp(data, kMagic, kMagicBytes) != 0)
        return "not a data file (magic is not P2K01)";
    if (size < kRecordsEnd)
        return "file ends inside the parameter records";
    view.sounds = data + kMagicBytes;
    view.presets = view.sounds + kSoundBlockBytes;
    view.maps = view.presets + kPresetBlockBytes;

    // pos only grows by lengths already checked to fit, so size - pos never wraps below zero.
    std::size_t pos = kRecordsEnd;
    for (unsigned slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        const std::string which = "slot " + std::to_string(slot + 1);
        if (size - pos < kCountBytes)
            return "file ends before the word count of " + which;
        const uint32_t count = readU32LE(data + pos);
        pos += kCountBytes;
        if (count > Ziduz2000::kSlotWords)
            return which + " claims " + std::to_string(count) + " words, more than a slot holds";
        // Dividing the bytes left avoids multiplying count by two. With 5 bytes left and a count
        // of 3, 5 / 2 = 2 < 3 rejects the file. A count of 2 fits and leaves one byte for the next
        // check.
        if ((size - pos) / kWordBytes < count)
            return "file ends inside the sample words of " + which;
        view.counts[slot] = count;
        view.words[slot] = data + pos;
        pos += kWordBytes * count;
    }
    if (size - pos < kNameBlockBytes)
        return "file ends inside the sample names";
    // The name block must end the file exactly; any bytes after it make the whole file fail.
    if (size - pos > kNameBlockBytes)
        return std::to_string(size - pos - kNameBlockBytes) + " bytes after the sample names";
    view.names = data + pos;
    return std::string();
}

bool writeDataFile(const Ziduz2000& image, AtomicFileWriter& out)
{
    // Each write runs only if all earlier ones succeeded, because && stops at the first false. The
    // slot loop and the final name write test ok the same way.
    bool ok = out.write(kMagic, kMagicBytes) && out.write(image.m_soundparam_au8, kSoundBlockBytes) &&
              out.write(image.m_presetparam_au8, kPresetBlockBytes) &&
              out.write(image.m_mapparam_au8, kMapBlockBytes);
    std::vector<uint8_t> bytes;
    for (unsigned char slot = 0; ok && slot < Ziduz2000::kSlots; ++slot) {
        const uint32_t count = image.getSampleWords(slot);
        const unsigned short* words = image.getSampleData(slot);
        // One buffer is reused for every slot and resized to that slot's count. Each word goes out
        // low byte first, the order that parseDataFile and loadFromBytes read back.
        bytes.resize(kWordBytes * std::size_t(count));
        for (uint32_t i = 0; i < count; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
        }
        ok = out.writeU32LE(count) && out.write(bytes.data(), bytes.size());
    }
    return ok && out.write(image.m_sample_name_ac, kNameBlockBytes);
}
} // namespace

bool Ziduz2000::save(const char* path) const
{
    if (!path)
        return false;
    m_logger->log("save %s", path);
    AtomicFileWriter out(path);
    // commit runs only when every write succeeded; otherwise the writer's error text is logged.
    if (writeDataFile(*this, out) && out.commit())
        return true;
    m_logger->log("save %s failed: %s", path, out.error().c_str());
    return false;
}

bool Ziduz2000::load(const char* path)
{
    if (!path)
        return false;
    m_logger->log("load %s", path);
    FileByteSource file;
    if (!file.open(path)) {
        m_logger->log("load %s failed: cannot open the file", path);
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file is never read into memory. The
    // exact layout is judged later by parseDataFile.
    if (file.size() > kMaxFileBytes) {
        m_logger->log("load %s failed: larger than any data file", path);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (!file.read(0, bytes.data(), bytes.size())) {
        m_logger->log("load %s failed: cannot read the file", path);
        return false;
    }
    return loadFromBytes(bytes.data(), bytes.size());
}

bool Ziduz2000::loadFromBytes(const uint8_t* data, std::size_t size)
{
    DataFileView file;
    // The bytes are checked in full before clear(), so a rejected file leaves the current image
    // untouched.
    const std::string problem = parseDataFile(data, size, file);
    if (!problem.empty()) {
        m_logger->log("load rejected: %s", problem.c_str());
        return false;
    }
    clear();
    std::memcpy(m_soundparam_au8, file.sounds, kSoundBlockBytes);
    std::memcpy(m_presetparam_au8, file.presets, kPresetBlockBytes);
    std::memcpy(m_mapparam_au8, file.maps, kMapBlockBytes);
    for (unsigned char slot = 0; slot < kSlots; ++slot) {
        m_sample_length_words_au32[slot] = file.counts[slot];
        unsigned short* words = getSampleData(slot);
        const uint8_t* bytes = file.words[slot];
        // Each word is assembled low byte first and capped at kMaxWord, so a file word above that
        // limit becomes kMaxWord rather than an error.
        for (uint32_t i = 0; i < file.counts[slot]; ++i)
            words[i] = std::min<unsigned short>(static_cast<unsigned short>(bytes[2 * i] | (bytes[2 * i + 1] << 8)),
                                                kMaxWord);
    }
    std::memcpy(m_sample_name_ac, file.names, kNameBlockBytes);
    for (auto& name : m_sample_name_ac)
        name[kMaxNameChars] = '\0'; // a name from outside must still end inside its field
    remapMemory(); // decodes the records and re-encodes them in canonical nibble pairs
    return true;
}

bool Ziduz2000::saveWave(unsigned char slot, const char* path, std::string* error) const
{
    const uint32_t count = getSampleWords(slot);
    // A slot with no words writes no file and still counts as success.
    if (count == 0)
        return true;
    Wave wave(getSampleData(slot), count, rateInHz(getSampleRate(slot)));
    // Loop points and loop type are set only when the release loop is on; otherwise none are given
    // to the wave.
    if (releaseLoopEnabled(slot)) {
        wave.setLoopStart(getReleaseLoopStart(slot));
        wave.setLoopEnd(getReleaseLoopEnd(slot));
        // Back-and-forth wins when both it and reverse are on; forward is used when neither is.
        wave.setLoopType(bfLoopEnabled(slot)    ? Wave::LOOP_BACK_AND_FORTH
                         : reverseEnabled(slot) ? Wave::LOOP_REVERSE
                                                : Wave::LOOP_FORWARD);
    }
    if (wave.save(path))
        return true;
    m_logger->log("save %s failed: %s", path ? path : "", wave.getSaveError().c_str());
    // The caller's error string is written only on failure, and only when one was passed.
    if (error != nullptr)
        *error = wave.getSaveError();
    return false;
}
