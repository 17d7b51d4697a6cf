// The sound file (.p2s) on a headless image: what a save writes, what a load stores, and
// that a short or damaged file changes nothing.
#include "core/base/logger.h"
#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/files/soundfile.h"
#include "core/image/ziduz2000.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These are zero-based indexes: 2 is sound 3 and 11 is sound 12.
constexpr unsigned char kSound3 = 2;
constexpr unsigned char kSound12 = 11;

// The logger is declared before the image so that it exists when the image takes its address. The
// sink collects lines instead of printing them, so a test can check what a load logged.
struct QuietImage {
    Logger logger;
    std::vector<std::string> lines;
    Ziduz2000 image{nullptr, nullptr, &logger};
    QuietImage()
    {
        logger.setSink([this](const char* line) { lines.push_back(line); });
    }
};

std::vector<uint16_t> ramp(unsigned count)
{
    std::vector<uint16_t> words(count);
    // The result is masked to 12 bits: k = 0 gives 100, and k = 600 gives 4300 & 0xFFF = 204.
    for (unsigned k = 0; k < count; ++k)
        words[k] = uint16_t((k * 7 + 100) & 0xFFF);
    return words;
}

// Sound 3 holding a 1000-word sample with points, loops, mapping and a name.
void fillSound3(Ziduz2000& image)
{
    const std::vector<uint16_t> words = ramp(1000);
    image.setSampleData(kSound3, words.data(), 1000, 31250);
    image.setSampleName("Bell", kSound3);
    SoundRecord& r = image.m_sound_ast[kSound3];
    r.root_key = 57;
    r.transposeMap(0) = 3;
    r.hiKeyMap(0) = 80;
    r.amp_attack_rate = 44;
    image.setSustainLoopStart(kSound3, 100);
    image.setSustainLoopEnd(kSound3, 400);
    // The struct edits are encoded into the parameter bytes first, and only then is memory
    // remapped.
    image.updateParamBytesFromStruct();
    image.remapMemory();
}

// Reads four bytes as a little-endian unsigned value.
uint32_t u32At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// Everything a load may change, to compare before and after.
std::vector<uint8_t> imageState(Ziduz2000& image)
{
    std::vector<uint8_t> state;
    auto add = [&state](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        state.insert(state.end(), bytes, bytes + size);
    };
    add(image.m_sound_ast, sizeof image.m_sound_ast);
    add(image.m_soundparam_au8, sizeof image.m_soundparam_au8);
    add(image.m_sample_name_ac, sizeof image.m_sample_name_ac);
    for (unsigned char s = 0; s < Ziduz2000::kSlots; ++s)
        add(image.getSampleData(s), 2 * Ziduz2000::kSlotWords);
    return state;
}

bool loadBytes(Ziduz2000& image, unsigned char sound, const std::vector<uint8_t>& bytes, Logger* logger = nullptr)
{
    MemoryByteSource source(bytes.data(), bytes.size());
    SoundFile::Contents contents;
    // The file is parsed fully into `contents` before anything is applied. A read that fails
    // returns false and leaves the image untouched.
    if (!SoundFile::read(source, contents))
        return false;
    SoundFile::apply(image, sound, contents, logger);
    return true;
}

// A file of N words, each `word`, with a name field.
std::vector<uint8_t> fileWith(uint32_t count, uint16_t word, const char* name = "Pad")
{
    // The layout is 152 encoded parameter bytes, a 4-byte count at 152, the words from 156, and a
    // 255-byte name after them. That makes 411 fixed bytes plus 2 bytes per word.
    std::vector<uint8_t> bytes(SoundFile::kFixedBytes + 2 * std::size_t(count));
    SoundRecord r = SoundRecord::defaults();
    r.sample_status = SoundRecord::kHasSample | SoundRecord::kSampled;
    writeAddress(r.finish_addr, 1023);
    writeAddress(r.end_point, 1000);
    // The record is encoded as nibble pairs into the first 152 bytes, two bytes per record byte.
    NibblePair::encodeRecord(r.bytes(), SoundRecord::kSize, bytes.data());
    for (int i = 0; i < 4; ++i)
        bytes[SoundFile::kCountOffset + i] = uint8_t(count >> (8 * i));
    for (uint32_t k = 0; k < count; ++k) {
        bytes[SoundFile::kWordsOffset + 2 * k] = uint8_t(word & 0xFF);
        bytes[SoundFile::kWordsOffset + 2 * k + 1] = uint8_t(word >> 8);
    }
    // Bytes the name does not fill stay zero from the vector's construction.
    std::strncpy(reinterpret_cast<char*>(bytes.data() + SoundFile::kWordsOffset + 2 * std::size_t(count)), name,
                 SoundFile::kNameBytes);
    return bytes;
}

TEST(SoundFile, SaveWritesParametersCountWordsAndName)
{
    QuietImage q;
    fillSound3(q.image);
    // 1000 words were set, but the sound reports 1023.
    ASSERT_EQ(q.image.getSampleWords(kSound3), 1023u);
    const std::vector<uint8_t> bytes = SoundFile::encode(q.image, kSound3);
    // 2457 is the 411 fixed bytes plus 2 × 1023 word bytes.
    ASSERT_EQ(bytes.size(), 2457u);
    EXPECT_EQ(std::memcmp(bytes.data(), q.image.m_soundparam_au8[kSound3], 152), 0);
    // 1023 is 0x3FF, stored little-endian as FF 03 00 00.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 152, bytes.begin() + 156), (std::vector<uint8_t>{0xFF, 0x03, 0, 0}));
    const uint16_t* words = q.image.getSampleData(kSound3);
    for (unsigned k = 0; k < 1023; ++k)
        ASSERT_EQ(bytes[156 + 2 * k] | bytes[157 + 2 * k] << 8, words[k]) << k;
    // The name starts at 2202, which is 156 + 2 × 1023.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 2202), "Bell");
    // All 255 name bytes are compared, the padding after the NUL included.
    EXPECT_EQ(std::memcmp(bytes.data() + 2202, q.image.getSampleName(kSound3), 255), 0);

    TempDir dir;
    ASSERT_TRUE(SoundFile::save(q.image, kSound3, dir.file("bell.p2s")));
    EXPECT_EQ(readFileBytes(dir.file("bell.p2s")), bytes);
}

TEST(SoundFile, AnEmptySoundIs411BytesAndLoadsBackEmpty)
{
    QuietImage q;
    q.image.setSampleName("Nothing", 5);
    const std::vector<uint8_t> bytes = SoundFile::encode(q.image, 5);
    ASSERT_EQ(bytes.size(), 411u);
    EXPECT_EQ(u32At(bytes, 152), 0u);
    // Sound 3 is filled first, so loading the empty file has to clear a real sample.
    fillSound3(q.image);
    ASSERT_TRUE(loadBytes(q.image, kSound3, bytes));
    EXPECT_EQ(q.image.getSampleWords(kSound3), 0u);
    EXPECT_EQ(q.image.m_sound_ast[kSound3].sample_status, 0);
    EXPECT_STREQ(q.image.getSampleName(kSound3), "Nothing");
}

TEST(SoundFile, RoundTripIntoTheSameSoundAndIntoTheOtherHalf)
{
    QuietImage q;
    fillSound3(q.image);
    const SoundRecord saved = q.image.m_sound_ast[kSound3];
    const std::vector<uint16_t> words(q.image.getSampleData(kSound3), q.image.getSampleData(kSound3) + 1023);
    const std::vector<uint8_t> bytes = SoundFile::encode(q.image, kSound3);

    // The words and the name are overwritten so that the load has to restore them.
    std::fill_n(q.image.getSampleData(kSound3), 1023, uint16_t(2048));
    q.image.setSampleName("other", kSound3);
    // Old lines are dropped so that only the load's log lines are compared.
    q.lines.clear();
    ASSERT_TRUE(loadBytes(q.image, kSound3, bytes, &q.logger));
    EXPECT_EQ(std::memcmp(&q.image.m_sound_ast[kSound3], &saved, sizeof saved), 0);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), q.image.getSampleData(kSound3)));
    EXPECT_STREQ(q.image.getSampleName(kSound3), "Bell");
    EXPECT_EQ(q.lines, (std::vector<std::string>{"remapMemory()", "name: Bell", "remapMemory()"}));

    // Loading the same file into sound 12 moves it into the other half.
    ASSERT_TRUE(loadBytes(q.image, kSound12, bytes));
    SoundRecord& moved = q.image.m_sound_ast[kSound12];
    EXPECT_EQ(moved.transposeMap(0), 3) << "per-map bytes by position: now map 9";
    EXPECT_EQ(moved.hiKeyMap(0), 80);
    EXPECT_EQ(moved.root_key, 57);
    EXPECT_EQ(readAddress(moved.begin_addr), Ziduz2000::kUpperHalfStandard) << "laid out in the second half";
    EXPECT_EQ(q.image.getSustainLoopStart(kSound12), 100u);
    EXPECT_EQ(q.image.getSampleWords(kSound12), 1023u);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), q.image.getSampleData(kSound12)));
}

TEST(SoundFile, NamesLongAndWithoutNul)
{
    QuietImage q;
    fillSound3(q.image);
    const std::string longName(254, 'n');
    q.image.setSampleName(longName.c_str(), kSound3);
    ASSERT_TRUE(loadBytes(q.image, 7, SoundFile::encode(q.image, kSound3)));
    EXPECT_EQ(std::string(q.image.getSampleName(7)), longName);

    std::vector<uint8_t> bytes = fileWith(10, 2000);
    // The whole name field is 'x' with no NUL, and the stored name keeps 254 of them.
    std::fill(bytes.end() - 255, bytes.end(), uint8_t('x'));
    ASSERT_TRUE(loadBytes(q.image, 7, bytes));
    EXPECT_EQ(std::string(q.image.getSampleName(7)), std::string(254, 'x'));
}

TEST(SoundFile, WordsAreClampedAndAnOversizedCountStoresOneSlot)
{
    QuietImage q;
    std::vector<uint8_t> bytes = fileWith(4, 4096);
    // Word 1 becomes 0xFFFF and word 2 becomes 0x0F00 = 3840. Words 0 and 3 stay 4096. Anything
    // above 4095 reads back as 4095.
    bytes[SoundFile::kWordsOffset + 2] = 0xFF;
    bytes[SoundFile::kWordsOffset + 3] = 0xFF;
    bytes[SoundFile::kWordsOffset + 4] = 0x00;
    bytes[SoundFile::kWordsOffset + 5] = 0x0F; // 3840 stays
    ASSERT_TRUE(loadBytes(q.image, 1, bytes));
    const uint16_t* words = q.image.getSampleData(1);
    EXPECT_EQ(words[0], 4095);
    EXPECT_EQ(words[1], 4095);
    EXPECT_EQ(words[2], 3840);
    EXPECT_EQ(words[3], 4095);

    const std::vector<uint8_t> big = fileWith(600000, 1234, "Big");
    // The slot is filled with 7 beforehand, so every word the load overwrites shows as 1234.
    std::fill_n(q.image.getSampleData(2), Ziduz2000::kSlotWords, uint16_t(7));
    ASSERT_TRUE(loadBytes(q.image, 2, big));
    const uint16_t* slot = q.image.getSampleData(2);
    EXPECT_TRUE(std::all_of(slot, slot + Ziduz2000::kSlotWords, [](uint16_t w) { return w == 1234; }));
    EXPECT_STREQ(q.image.getSampleName(2), "Big") << "read behind all 600,000 words";
}

TEST(SoundFile, MalformedFilesChangeNothing)
{
    // This file is 411 + 2 × 100 = 611 bytes.
    const std::vector<uint8_t> whole = fileWith(100, 3000);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> hugeCount = whole;
    for (int i = 0; i < 4; ++i)
        hugeCount[SoundFile::kCountOffset + i] = 0xFF;
    // The cuts fall inside the parameters, right after them, inside the count, mid-word, inside
    // the name, and one byte before the end.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut at 151", std::vector<uint8_t>(whole.begin(), whole.begin() + 151)},
        {"cut at 152 (parameters only)", std::vector<uint8_t>(whole.begin(), whole.begin() + 152)},
        {"cut at 155", std::vector<uint8_t>(whole.begin(), whole.begin() + 155)},
        {"cut inside the words", std::vector<uint8_t>(whole.begin(), whole.begin() + 156 + 101)},
        {"cut inside the name", std::vector<uint8_t>(whole.begin(), whole.end() - 100)},
        {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"count 0xFFFFFFFF", hugeCount},
    };
    QuietImage q;
    fillSound3(q.image);
    // Each malformed load must fail and leave every byte of this snapshot as it was.
    const std::vector<uint8_t> before = imageState(q.image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(loadBytes(q.image, kSound3, c.bytes));
        EXPECT_TRUE(imageState(q.image) == before);
    }
    std::vector<uint8_t> trailing = whole;
    trailing.push_back(0x55);
    EXPECT_TRUE(loadBytes(q.image, kSound3, trailing)) << "bytes after the name are ignored";
}

TEST(SoundFile, LoadFromPathsThatAreNoSoundFile)
{
    QuietImage q;
    fillSound3(q.image);
    const std::vector<uint8_t> before = imageState(q.image);
    TempDir dir;
    // A 152-byte file holds parameters only, with no count, words or name.
    writeFileBytes(dir.file("short.p2s"), std::vector<uint8_t>(152, 0));
    std::filesystem::create_directory(dir.file("folder.p2s"));
    // The directory, the FIFO and the missing path share the .p2s suffix, so only their contents
    // or type can make the load refuse them.
    ASSERT_EQ(mkfifo(dir.file("pipe.p2s").c_str(), 0600), 0);
    for (const char* name : {"short.p2s", "folder.p2s", "pipe.p2s", "missing.p2s"}) {
        EXPECT_FALSE(SoundFile::load(q.image, kSound3, dir.file(name), nullptr)) << name;
        EXPECT_TRUE(imageState(q.image) == before) << name;
    }
    writeFileBytes(dir.file("good.p2s"), fileWith(10, 100));
    EXPECT_TRUE(SoundFile::load(q.image, kSound3, dir.file("good.p2s"), nullptr));
}

TEST(SoundFile, AFailedSaveLeavesTheOldFile)
{
    QuietImage q;
    fillSound3(q.image);
    TempDir dir;
    const std::string path = dir.file("keep.p2s");
    const std::vector<uint8_t> old = {1, 2, 3, 4, 5};
    writeFileBytes(path, old);
    // The writer is made to fail after 1000 of the 2457 bytes. The setting is reset at once so
    // that it does not affect later saves.
    AtomicFileWriter::failAfterBytes(1000);
    EXPECT_FALSE(SoundFile::save(q.image, kSound3, path));
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_EQ(readFileBytes(path), old);
    // Only keep.p2s remains in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary left";
}

} // namespace
