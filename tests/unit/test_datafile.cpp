// The .p2k data file: layout, round trips, staged loading of bad files, atomic saves,
// and the WAV export of one slot.
#include "core/files/atomicfile.h"
#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// The records end after the 5-byte magic and the sound, preset and map blocks: 5 + 2432 + 1128 +
// 704 = 4269. Each slot's 4-byte word count starts there.
constexpr std::size_t kRecordsEnd = 4269;
// Sixteen names close the file: 4080 / 16 gives 255 bytes per name.
constexpr std::size_t kNamesBytes = 4080;

uint32_t u32At(const Bytes& b, std::size_t at)
{
    // Little-endian: byte at is the lowest.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void putU32(Bytes& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Everything the image holds, to show that a rejected load changed nothing.
struct Snapshot {
    Bytes state;
    std::vector<unsigned short> words;
    bool operator==(const Snapshot& o) const { return state == o.state && words == o.words; }
};

template <typename T>
void append(Bytes& out, const T& value)
{
    // Copies the member's raw bytes, so whole arrays compare as memory.
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

Snapshot snapshot(const Ziduz2000& im)
{
    Snapshot s;
    append(s.state, im.m_sound_ast);
    append(s.state, im.m_map_ast);
    append(s.state, im.m_preset_ast);
    append(s.state, im.m_soundparam_au8);
    append(s.state, im.m_mapparam_au8);
    append(s.state, im.m_presetparam_au8);
    append(s.state, im.m_sample_name_ac);
    append(s.state, im.m_sample_length_words_au32);
    s.state.push_back(im.getExtendedMemory());
    const unsigned short* first = im.getSampleData(0);
    // Reads every slot's words through slot 0's pointer. This relies on the slots lying back to
    // back, kSlots * kSlotWords words in all.
    s.words.assign(first, first + std::size_t(Ziduz2000::kSlots) * Ziduz2000::kSlotWords);
    return s;
}


class DataFileTest : public ::testing::Test
{
protected:
    Logger logger;
    LogCapture log{logger};
    TempDir dir{"karvenna-p2k"};

    std::unique_ptr<Ziduz2000> makeImage() { return std::make_unique<Ziduz2000>(nullptr, nullptr, &logger); }

    // An image with samples in both halves, names and edited records; `seed` varies it.
    std::unique_ptr<Ziduz2000> richImage(unsigned seed)
    {
        auto im = makeImage();
        // Slots 0, 5 and 12 get samples; slot 5 is at 15625 and the others at 31250.
        const std::pair<unsigned char, uint32_t> samples[] = {{0, 1000}, {5, 3000}, {12, 2500}};
        for (const auto& [slot, count] : samples) {
            std::vector<unsigned short> words(count);
            for (uint32_t i = 0; i < count; ++i)
                words[i] = static_cast<unsigned short>((i * 7 + seed * 13 + slot) % 4096);
            im->setSampleData(slot, words.data(), count, slot == 5 ? 15625 : 31250);
            im->setSampleName(("sample " + std::to_string(slot) + "/" + std::to_string(seed)).c_str(), slot);
        }
        im->m_preset_ast[3].split_point = static_cast<unsigned char>(40 + seed);
        im->m_map_ast[7][MapRecord::kFlagsByte] = 0x88;
        im->m_sound_ast[5].tune_table = static_cast<unsigned char>(seed);
        // The record edits above are made in the structs and copied into the param byte arrays,
        // which the layout test shows are what the file holds.
        im->updateParamBytesFromStruct();
        im->setReleaseLoopActive(5, true);
        im->setReleaseLoopStart(5, 100 + seed);
        return im;
    }

    Bytes saved(const Ziduz2000& im, const std::string& name = "image.p2k")
    {
        const fs::path path = dir.path / name;
        // On failure the message shows the last log line.
        EXPECT_TRUE(im.save(path.c_str())) << (log.lines.empty() ? "" : log.lines.back());
        return readFileBytes(path);
    }
};
} // namespace

// ---- Layout and round trips ----------------------------------------------------------

TEST_F(DataFileTest, EmptyImageIs8413BytesInTheDocumentedOrder)
{
    auto im = makeImage();
    const Bytes file = saved(*im);
    // 8413 = 4269 for the magic and records, plus 16 * 4 for the counts, plus 4080 for the names.
    // An empty image stores no words.
    ASSERT_EQ(file.size(), 8413u);
    EXPECT_TRUE(log.contains("save " + (dir.path / "image.p2k").string()));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "P2K01");
    // Sounds, then presets, then maps.
    EXPECT_EQ(0, std::memcmp(&file[5], im->m_soundparam_au8, 2432));
    EXPECT_EQ(0, std::memcmp(&file[2437], im->m_presetparam_au8, 1128));
    EXPECT_EQ(0, std::memcmp(&file[3565], im->m_mapparam_au8, 704));
    for (unsigned slot = 0; slot < 16; ++slot)
        EXPECT_EQ(u32At(file, kRecordsEnd + 4 * slot), 0u);
    EXPECT_TRUE(std::all_of(file.end() - kNamesBytes, file.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DataFileTest, EmptyImageRoundTripsByteForByte)
{
    // Loading into an image that already holds samples, names and edits must replace all of it, or
    // the second save would differ from the first.
    const Bytes first = saved(*makeImage(), "first.p2k");
    auto other = richImage(1);
    ASSERT_TRUE(other->load((dir.path / "first.p2k").c_str()));
    EXPECT_TRUE(log.contains("load " + (dir.path / "first.p2k").string()));
    EXPECT_EQ(saved(*other, "second.p2k"), first);
}

TEST_F(DataFileTest, FullImageRoundTrips)
{
    auto original = richImage(3);
    original->setExtendedMemory(true); // the layout of the loading image decides
    const Bytes file = saved(*original, "rich.p2k");

    auto copy = richImage(9);
    copy->setExtendedMemory(true);
    ASSERT_TRUE(copy->loadFromBytes(file.data(), file.size()));
    for (unsigned char slot = 0; slot < 16; ++slot)
        original->m_sample_length_words_au32[slot] = original->getSampleWords(slot); // what the file carried
    // The copy must equal the original in every struct, param array, name, length and word.
    EXPECT_TRUE(snapshot(*copy) == snapshot(*original));
    EXPECT_EQ(saved(*copy, "again.p2k"), file);
}

TEST_F(DataFileTest, AThousandWordSampleIsSavedWithItsWholeAllocation)
{
    auto im = makeImage();
    std::vector<unsigned short> words(1000, 100);
    // 1000 words take a 1023-word allocation, and the saved count is the allocation, not 1000.
    im->setSampleData(2, words.data(), 1000, 31250);
    const Bytes file = saved(*im);
    ASSERT_EQ(file.size(), 8413u + 2 * 1023);
    const std::size_t count = kRecordsEnd + 8; // slots 1 and 2 are empty
    EXPECT_EQ(u32At(file, count), 1023u);
    EXPECT_EQ(file[count + 4], 100);
    EXPECT_EQ(file[count + 4 + 2 * 999], 100);
    // The 23 words past the sample are padding with 2048, the silent word.
    for (std::size_t w = 1000; w < 1023; ++w) {
        EXPECT_EQ(file[count + 4 + 2 * w], 0x00) << w; // 2048, little-endian
        EXPECT_EQ(file[count + 4 + 2 * w + 1], 0x08) << w;
    }
    EXPECT_EQ(u32At(file, count + 4 + 2 * 1023), 0u); // slot 4
}

TEST_F(DataFileTest, LoadMakesNibblePairsCanonical)
{
    Bytes file = saved(*makeImage());
    // Stray high bits in every kind of block: sound 2 root_key, preset 1 byte 0, map 16 flags.
    const std::size_t pairs[] = {5 + 152 + 2 * 46, 2437, 3565 + 15 * 44 + 2 * 20};
    for (std::size_t at : pairs) {
        file[at] = 0x8C;
        file[at + 1] = 0xC0;
    }
    auto im = makeImage();
    ASSERT_TRUE(im->loadFromBytes(file.data(), file.size()));
    // The field reads back as 0x8C. The pair rebuilt from that value, 0x0C then 0x40, has no byte
    // at 0x80 or above.
    EXPECT_EQ(im->m_sound_ast[1].root_key, 0x8C);
    EXPECT_EQ(im->m_preset_ast[0].left_map, 0x8C);
    EXPECT_EQ(im->m_map_ast[15][20], 0x8C);
    const unsigned char canonical[2] = {0x0C, 0x40};
    EXPECT_EQ(0, std::memcmp(&im->m_soundparam_au8[1][92], canonical, 2));
    EXPECT_EQ(0, std::memcmp(&im->m_presetparam_au8[0][0], canonical, 2));
    EXPECT_EQ(0, std::memcmp(&im->m_mapparam_au8[15][40], canonical, 2));
    // Checks every byte of a whole block, not just the three edited pairs.
    const auto canonicalBlock = [](const auto& block) {
        const auto* first = &block[0][0];
        return std::all_of(first, first + sizeof block, [](unsigned char b) { return b < 0x80; });
    };
    EXPECT_TRUE(canonicalBlock(im->m_soundparam_au8));
    EXPECT_TRUE(canonicalBlock(im->m_presetparam_au8));
    EXPECT_TRUE(canonicalBlock(im->m_mapparam_au8));
}

TEST_F(DataFileTest, LoadClampsWordsAndKeepsCounts)
{
    const uint16_t words[] = {0, 4095, 4096, 0x8000, 0xFFFF};
    Bytes file = saved(*makeImage());
    const std::size_t slot7 = kRecordsEnd + 4 * 6;
    // Slot 7's count becomes 5, and its five words go in right after it. The file grows by exactly
    // 10 bytes and stays consistent.
    putU32(file, slot7, 5);
    Bytes body;
    for (uint16_t w : words) {
        body.push_back(static_cast<uint8_t>(w));
        body.push_back(static_cast<uint8_t>(w >> 8));
    }
    file.insert(file.begin() + slot7 + 4, body.begin(), body.end());

    auto im = makeImage();
    ASSERT_TRUE(im->loadFromBytes(file.data(), file.size()));
    // The count stays 5 rather than growing to an allocation. Words above 4095 load as 4095, and
    // the word after the sample reads 2048.
    EXPECT_EQ(im->m_sample_length_words_au32[6], 5u);
    const unsigned short* loaded = im->getSampleData(6);
    EXPECT_EQ(std::vector<unsigned short>(loaded, loaded + 6),
              (std::vector<unsigned short>{0, 4095, 4095, 4095, 4095, 2048}));
}

TEST_F(DataFileTest, ASlotOfFullCapacityLoads)
{
    Bytes file = saved(*makeImage());
    const std::size_t slot16 = kRecordsEnd + 4 * 15;
    // A count of kSlotWords followed by that many words is accepted. The filler byte 7 reads back
    // as the word 0x0707.
    putU32(file, slot16, Ziduz2000::kSlotWords);
    file.insert(file.begin() + slot16 + 4, 2 * std::size_t(Ziduz2000::kSlotWords), 7);
    auto im = makeImage();
    ASSERT_TRUE(im->loadFromBytes(file.data(), file.size()));
    EXPECT_EQ(im->m_sample_length_words_au32[15], Ziduz2000::kSlotWords);
    EXPECT_EQ(im->getSampleData(15)[Ziduz2000::kSlotWords - 1], 0x0707);
}

TEST_F(DataFileTest, NamesFromAFileAlwaysEndInsideTheirField)
{
    Bytes file = saved(*makeImage());
    // Every 255-byte name field is filled with A and has no terminator. Load keeps 254 characters,
    // so the last byte can end the string.
    std::fill(file.end() - kNamesBytes, file.end(), 'A');
    auto im = makeImage();
    ASSERT_TRUE(im->loadFromBytes(file.data(), file.size()));
    for (unsigned char slot = 0; slot < 16; ++slot)
        EXPECT_EQ(std::string(im->getSampleName(slot)), std::string(254, 'A'));
}

// ---- Bad files change nothing ---------------------------------------------------------

struct BadFile {
    const char* name;
    std::function<void(Bytes&)> spoil;
};

void PrintTo(const BadFile& c, std::ostream* out)
{
    *out << c.name;
}

class MalformedDataFile : public DataFileTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(MalformedDataFile, IsRejectedAndTheImageStaysAsItWas)
{
    // The good file has samples in slots 1, 6 and 13: slot 1 has 1023 words.
    Bytes file = saved(*richImage(2), "good.p2k");
    GetParam().spoil(file);

    auto im = richImage(5);
    // 77 appears nowhere else in the image, so a load that wrote any lengths before failing would
    // change it.
    im->m_sample_length_words_au32[4] = 77;
    const Snapshot before = snapshot(*im);
    // Cleared so the log check sees only this load's lines.
    log.lines.clear();
    EXPECT_FALSE(im->loadFromBytes(file.data(), file.size()));
    EXPECT_TRUE(snapshot(*im) == before);
    EXPECT_TRUE(log.contains("load rejected: ")) << (log.lines.empty() ? "" : log.lines.back());

    // The same through a file on disk.
    writeFileBytes(dir.path / "bad.p2k", file);
    // The disk path must reject the same bytes and keep the image unchanged.
    EXPECT_FALSE(im->load((dir.path / "bad.p2k").c_str()));
    EXPECT_TRUE(snapshot(*im) == before);
}

namespace {
std::function<void(Bytes&)> cutAt(std::size_t size)
{
    return [size](Bytes& b) { b.resize(size); };
}
std::function<void(Bytes&)> cutFromEnd(std::size_t bytes)
{
    return [bytes](Bytes& b) { b.resize(b.size() - bytes); };
}
std::function<void(Bytes&)> firstCount(uint32_t count)
{
    return [count](Bytes& b) { putU32(b, kRecordsEnd, count); };
}
constexpr std::size_t kFirstWords = kRecordsEnd + 4;
} // namespace

// Cuts fall inside and right at each section boundary. HalfAWord leaves an odd byte, and
// BeforeSecondCount stops just after slot 1's 1023 words. Counts of 1022 and 1024 misalign
// everything after slot 1's words. The other count cases are far beyond 1023, and the last gives
// no words at all.
INSTANTIATE_TEST_SUITE_P(
    DataFile, MalformedDataFile,
    ::testing::Values(BadFile{"Empty", cutAt(0)}, BadFile{"InsideMagic", cutAt(3)}, BadFile{"AfterMagic", cutAt(5)},
                      BadFile{"InsideSounds", cutAt(1000)}, BadFile{"AfterSounds", cutAt(2437)},
                      BadFile{"AfterPresets", cutAt(3565)}, BadFile{"AfterRecords", cutAt(kRecordsEnd)},
                      BadFile{"InsideFirstCount", cutAt(kRecordsEnd + 2)},
                      BadFile{"AfterFirstCount", cutAt(kFirstWords)},
                      BadFile{"InsideWords", cutAt(kFirstWords + 500)},
                      BadFile{"HalfAWord", cutAt(kFirstWords + 2 * 1023 - 1)},
                      BadFile{"BeforeSecondCount", cutAt(kFirstWords + 2 * 1023)},
                      BadFile{"BeforeNames", cutFromEnd(kNamesBytes)}, BadFile{"InsideNames", cutFromEnd(1)},
                      BadFile{"TrailingByte", [](Bytes& b) { b.push_back(0); }},
                      BadFile{"TrailingFile", [](Bytes& b) { b.insert(b.end(), b.begin(), b.end()); }},
                      BadFile{"BadMagic", [](Bytes& b) { b[4] = '2'; }},
                      BadFile{"LowerCaseMagic", [](Bytes& b) { b[0] = 'p'; }},
                      BadFile{"CountOverCapacity", firstCount(526337)}, BadFile{"CountAllOnes", firstCount(0xFFFFFFFF)},
                      BadFile{"CountOneTooMany", firstCount(1024)}, BadFile{"CountOneTooFew", firstCount(1022)},
                      BadFile{"CountAtCapacityButNoWords", firstCount(526336)}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(DataFileTest, FilesThatCannotBeReadChangeNothing)
{
    auto im = richImage(4);
    const Snapshot before = snapshot(*im);
    // Larger than any data file: rejected without reading it in.
    const fs::path huge = dir.path / "huge.p2k";
    { std::ofstream(huge) << "P2K01"; }
    fs::resize_file(huge, 16851166);
    // A missing file, a directory and an oversized file each fail with a "failed" line naming the
    // path. A null path fails too, and none of them touch the image.
    for (const fs::path& path : {dir.path / "missing.p2k", dir.path, huge}) {
        log.lines.clear();
        EXPECT_FALSE(im->load(path.c_str())) << path;
        EXPECT_TRUE(log.contains("load " + path.string() + " failed")) << path;
    }
    EXPECT_FALSE(im->load(nullptr));
    EXPECT_TRUE(snapshot(*im) == before);
}

// ---- Saves are atomic ------------------------------------------------------------------

TEST_F(DataFileTest, AFailedSaveKeepsTheOldFile)
{
    auto im = richImage(6);
    // A probe save gives the full size and is then removed, so only the target remains in the
    // folder.
    const std::size_t size = saved(*im, "probe.p2k").size();
    fs::remove(dir.path / "probe.p2k");
    const fs::path target = dir.path / "song.p2k";
    const Bytes old = {'o', 'l', 'd'};
    // Failures are injected at the first byte, inside the magic, at the records' end, midway, and
    // one byte before completion.
    for (long long failAt : {0ll, 4ll, 4269ll, static_cast<long long>(size / 2), static_cast<long long>(size - 1)}) {
        writeFileBytes(target, old);
        log.lines.clear();
        // The failure hook is global. It is reset straight after save, so the later saves in this
        // test and in other tests are not affected.
        AtomicFileWriter::failAfterBytes(failAt);
        const bool ok = im->save(target.c_str());
        AtomicFileWriter::failAfterBytes(-1);
        EXPECT_FALSE(ok) << failAt;
        EXPECT_EQ(readFileBytes(target), old) << failAt;
        EXPECT_EQ(dir.entries(), 1u) << failAt << ": no temporary left behind";
        EXPECT_TRUE(log.contains("save " + target.string() + " failed: ")) << failAt;
    }
    // Without injection, the same save replaces the old bytes with the full file.
    EXPECT_TRUE(im->save(target.c_str()));
    EXPECT_EQ(readFileBytes(target).size(), size);

    // A missing folder and a null path also fail.
    EXPECT_FALSE(im->save((dir.path / "no-such-folder" / "song.p2k").c_str()));
    EXPECT_FALSE(im->save(nullptr));
}

// ---- WAV export --------------------------------------------------------------------------

TEST_F(DataFileTest, WaveExportCarriesRateAndReleaseLoop)
{
    struct Case {
        const char* name;
        unsigned char status; // loop bits on top of the stored sample's 0x30
        unsigned rate;
        bool hasLoop;
        uint32_t loopType;
    };
    // The cases show the loop bits. 0x01 alone gives no smpl chunk. 0x02 gives a forward loop
    // (type 0), 0x02 with 0x04 back and forth (1), and 0x02 with 0x08 reverse (2). With 0x04 and
    // 0x08 both set, back and forth wins.
    const Case cases[] = {
        {"no loops", 0x00, 31250, false, 0},
        {"sustain loop only", 0x01, 31250, false, 0},
        {"release forward", 0x02, 41667, true, 0},
        {"release reverse", 0x0A, 31250, true, 2},
        {"release back and forth", 0x06, 15625, true, 1},
        {"back and forth beats reverse", 0x0E, 31250, true, 1},
    };
    for (const Case& c : cases) {
        auto im = makeImage();
        std::vector<unsigned short> words(1000);
        for (unsigned i = 0; i < 1000; ++i)
            words[i] = static_cast<unsigned short>(i * 4);
        im->setSampleData(4, words.data(), 1000, c.rate);
        // Ors the loop bits onto the status that setSampleData stored.
        im->m_sound_ast[4].sample_status |= c.status;
        im->updateParamBytesFromStruct();
        im->setSustainLoopStart(4, 10);
        im->setReleaseLoopStart(4, 200);
        im->setReleaseLoopEnd(4, 900);

        const fs::path path = dir.path / "out.wav";
        ASSERT_TRUE(im->saveWave(4, path.c_str())) << c.name;
        const Bytes wav = readFileBytes(path);
        const std::size_t n = 1023; // the slot's whole allocation less one word
        // 44 bytes of header, plus 68 more for a smpl chunk when a release loop is set, plus 2 *
        // 1023 bytes of samples.
        ASSERT_EQ(wav.size(), (c.hasLoop ? 112 : 44) + 2 * n) << c.name;
        // The rate sits at byte 24 and the data size at byte 40.
        EXPECT_EQ(u32At(wav, 24), c.rate) << c.name;
        EXPECT_EQ(u32At(wav, 40), 2 * n) << c.name;
        EXPECT_EQ(wav[44 + 2 * 1], 0x40) << c.name; // word 4 -> (4 - 2048) * 16 = 0x8040
        EXPECT_EQ(wav[44 + 2 * 1 + 1], 0x80) << c.name;
        EXPECT_EQ(wav[44 + 2 * 1022 + 1], 0x00) << c.name; // silence after the sample
        if (c.hasLoop) {
            const std::size_t smpl = 44 + 2 * n;
            EXPECT_EQ(std::string(wav.begin() + smpl, wav.begin() + smpl + 4), "smpl");
            // Loop type, start and end come from the release loop: 200 and 900. The sustain start
            // of 10 is not exported.
            EXPECT_EQ(u32At(wav, smpl + 48), c.loopType) << c.name;
            EXPECT_EQ(u32At(wav, smpl + 52), 200u) << c.name;
            EXPECT_EQ(u32At(wav, smpl + 56), 900u) << c.name;
        }
        fs::remove(path);
    }
}

TEST_F(DataFileTest, WaveExportOfAnEmptySlotWritesNothing)
{
    auto im = makeImage();
    // Slot 3 holds no words, so the export reports success but creates no file.
    EXPECT_TRUE(im->saveWave(3, (dir.path / "empty.wav").c_str()));
    EXPECT_EQ(dir.entries(), 0u);
}

TEST_F(DataFileTest, AFailedWaveExportKeepsTheOldFile)
{
    auto im = richImage(1);
    const fs::path target = dir.path / "take.wav";
    writeFileBytes(target, Bytes{'o', 'l', 'd'});
    // The write fails after 100 bytes. The old file must survive and no temporary may remain.
    AtomicFileWriter::failAfterBytes(100);
    const bool ok = im->saveWave(0, target.c_str());
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFileBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(dir.entries(), 1u);
    EXPECT_TRUE(log.contains("save " + target.string() + " failed: "));
}
