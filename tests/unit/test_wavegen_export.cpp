// What the wave generator writes into the image on Export, and which keys its keyboard
// marks around the note: both without a window.
#include "core/image/ziduz2000.h"
#include "support/loopbackimage.h"
#include "wavegen/waveexport.h"
#include "wavegen/wavekeyband.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Words cycle through 1..4095, so neighbouring words differ and any shift in the stored copy shows
// in the comparison.
std::vector<uint16_t> ramp(uint32_t words)
{
    std::vector<uint16_t> result(words);
    for (uint32_t i = 0; i < words; ++i)
        result[i] = static_cast<uint16_t>(1 + i % 4095);
    return result;
}

// storedWords is what the image keeps of the words sent, rateCode is the sample_rate byte expected
// in the record, and sampleName is the expected name.
struct ExportCase {
    const char* name;
    bool extendedMemory;
    uint32_t words;
    uint32_t rateIndex;
    uint8_t note;
    uint32_t storedWords;
    unsigned char rateCode;
    const char* sampleName;
};

// Lets gtest print the case by its name instead of as raw bytes.
void PrintTo(const ExportCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaveExport : public ::testing::TestWithParam<ExportCase>
{
protected:
    LoopbackImage link; // MIDI open on the loopback wire: anything sent would show
    Ziduz2000& image = *link.image;
};

// Into sound 3, behind the samples of sounds 1 and 2, so its addresses do not start at 0.
TEST_P(WaveExport, StoresTheSampleWithItsNameRateRootKeyAndReleaseLoop)
{
    const ExportCase& c = GetParam();
    // Sounds 1 and 2 get 3000 and 1500 words first, so sound 3 begins past them. forget then
    // clears what that setup sent, so the check on sent() sees only the export.
    image.setExtendedMemory(c.extendedMemory);
    const std::vector<uint16_t> before = ramp(3000);
    image.setSampleData(0, before.data(), 3000, 31250);
    image.setSampleData(1, before.data(), 1500, 31250);
    link.forget();

    const std::vector<uint16_t> words = ramp(c.words);
    // Slot 2 is the third sound, counted from 0.
    exportGeneratedWave(image, 2, words.data(), c.words, c.rateIndex, c.note);

    const SoundRecord& r = image.m_sound_ast[2];
    const uint32_t begin = readAddress(r.begin_addr);
    EXPECT_GT(begin, 0u);
    EXPECT_STREQ(image.getSampleName(2), c.sampleName);
    EXPECT_EQ(image.getStartPoint(2), 0u);
    EXPECT_EQ(image.getEndPoint(2), c.storedWords);
    EXPECT_EQ(r.sample_rate, c.rateCode);
    EXPECT_EQ(r.sample_status, 0x32);
    EXPECT_EQ(r.root_key, c.note);
    // The release loop runs from the word after the first to the last kept word, as absolute
    // addresses from begin.
    EXPECT_EQ(readAddress(r.release_loop_start), begin + 1);
    EXPECT_EQ(readAddress(r.release_loop_end), begin + c.storedWords - 1);
    EXPECT_TRUE(std::equal(words.begin(), words.begin() + c.storedWords, image.getSampleData(2)));
    // The word just past the kept ones reads 2048.
    EXPECT_EQ(image.getSampleData(2)[c.storedWords], 2048) << "nothing past what was kept";
    EXPECT_EQ(image.getEndPoint(0), 3000u) << "other sounds keep their samples";

    // The nibble form carries it all: decoding it again changes nothing.
    const SoundRecord decoded = r;
    // The records are rebuilt from the nibble bytes, and a byte-for-byte match shows the export
    // wrote every field into both forms.
    image.updateStructsFromParamBytes();
    EXPECT_EQ(std::memcmp(&decoded, &image.m_sound_ast[2], sizeof decoded), 0);
    EXPECT_TRUE(link.sent().empty()) << "an export sends nothing to the instrument";
}

// Rate index 0 gives 0xFF, 1 gives 0x00, and any other index gives 0x01. 262144 words are cut to
// 131071 with standard memory and to 262143 with extended memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveExport,
    ::testing::Values(ExportCase{"thousand_words_of_C3_at_15625", false, 1000, 0, 60, 1000, 0xFF, "WaveGen C3"},
                      ExportCase{"at_31250", false, 1000, 1, 36, 1000, 0x00, "WaveGen C1"},
                      ExportCase{"any_other_rate_is_41667", false, 5000, 7, 69, 5000, 0x01, "WaveGen A3"},
                      ExportCase{"longest_with_standard_memory", false, 262144, 2, 48, 131071, 0x01, "WaveGen C2"},
                      ExportCase{"longest_with_extended_memory", true, 262144, 2, 127, 262143, 0x01, "WaveGen G8"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keyboard band ------------------------------------------------------------------

struct BandCase {
    const char* name;
    uint32_t rateIndex;
    uint8_t note;
    // Collected from every key except the note itself, in order, because the scan runs over all
    // 256 keys.
    std::vector<int> band;      // keys in the band, ascending
    std::vector<int> blackBand; // those of them that are black keys, among the drawn 36..96
};

void PrintTo(const BandCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<int> keys(int from, int to)
{
    std::vector<int> result;
    for (int k = from; k <= to; ++k)
        result.push_back(k);
    return result;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class WaveKeyBandTable : public ::testing::TestWithParam<BandCase> {};

// spanForRate gives how many keys below and above the note are marked. marks then labels all 256
// keys, the note with Mark::Note and the keys in the band with a band mark.
TEST_P(WaveKeyBandTable, MarksTheNoteAndTheKeysAroundIt)
{
    const BandCase& c = GetParam();
    WaveKeyBand::Span span{};
    ASSERT_TRUE(WaveKeyBand::spanForRate(c.rateIndex, &span));
    const WaveKeyBand::Marks marks = WaveKeyBand::marks(c.note, span.below, span.above);
    std::vector<int> band;
    std::vector<int> blackBand;
    for (int key = 0; key < 256; ++key) {
        if (key == c.note) {
            EXPECT_EQ(marks[key], WaveKeyBand::Mark::Note);
        } else if (marks[key] != WaveKeyBand::Mark::None) {
            band.push_back(key);
            if (marks[key] == WaveKeyBand::Mark::BlackBand && key >= 36 && key <= 96)
                blackBand.push_back(key);
        }
    }
    EXPECT_EQ(band, c.band);
    EXPECT_EQ(blackBand, c.blackBand);
}

// Rate 2 marks 23 keys below and 7 above, rate 0 marks 18 below and 24 above, and rate 1 marks 18
// below and 12 above. Note 250 at rate 0 takes 251..255 and then 0..18, which makes 24 above.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveKeyBandTable,
    ::testing::Values(
        // 23 below (keys under 36 are marked, not drawn) and 7 above.
        BandCase{"note_36_at_41667", 2, 36, joined(keys(13, 35), keys(37, 43)), {37, 39, 42}},
        // The 24 keys above 96 are marked but not drawn.
        BandCase{"note_96_at_15625", 0, 96, joined(keys(78, 95), keys(97, 120)), {78, 80, 82, 85, 87, 90, 92, 94}},
        BandCase{"note_60_at_31250", 1, 60, joined(keys(42, 59), keys(61, 72)),
                 {42, 44, 46, 49, 51, 54, 56, 58, 61, 63, 66, 68, 70}},
        // Below only keys above 0; above counted modulo 256, key 0 included.
        BandCase{"note_10_stops_at_key_1", 2, 10, joined(keys(1, 9), keys(11, 17)), {}},
        BandCase{"note_250_wraps_past_255", 0, 250, joined(keys(0, 18), joined(keys(232, 249), keys(251, 255))), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveKeyBand, AnyOtherRateIndexMarksNothing)
{
    // The span starts at 99 to show that a false return leaves it unwritten.
    WaveKeyBand::Span span{99, 99};
    for (uint32_t index : {3u, 7u, 0xFFFFFFFFu})
        EXPECT_FALSE(WaveKeyBand::spanForRate(index, &span)) << index;
    EXPECT_EQ(span.below, 99) << "left as it was";
}

} // namespace
