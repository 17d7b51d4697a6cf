/*
 * These tests cover SampleImport from WAV and SoundFont files built in memory and written to a
 * temporary folder: rate conversion, normalisation to 12-bit words, snapping of start and end
 * points, length cuts, import into a Ziduz2000 image, and refusal of unusable files. Test words
 * travel as 12-bit values through pcmForWord into 16-bit PCM, then through monoWav or sf2File into
 * a file, and loadWave or loadSoundFont reads them back. The fixture's loadWords sets the target
 * rate before each load because the load itself converts. Errors are checked both through
 * getLoadError and through the captured log.
 */
#include "core/base/logger.h"
#include "core/base/notenames.h"
#include "core/import/sampleimport.h"
#include "core/import/sampleimportconvert.h"
#include "core/import/sampleimportfile.h"
#include "core/import/sampleimportwords.h"
#include "core/image/ziduz2000.h"
#include "support/logcapture.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// This is the middle of the 12-bit range 0..4095 and stands for silence throughout.
constexpr uint16_t kSilence = 2048;

// The 16-bit PCM value the WAV reader turns into `word`.
int16_t pcmForWord(uint16_t word)
{
    // The offset from silence is scaled by 16 so that 12 bits fill 16. For example, 4095 gives
    // 2047 * 16 = 32752 and 0 gives -32768, both inside int16_t.
    return static_cast<int16_t>((static_cast<int>(word) - kSilence) * 16);
}

std::vector<int16_t> pcmForWords(const std::vector<uint16_t>& words)
{
    std::vector<int16_t> pcm;
    for (uint16_t w : words)
        pcm.push_back(pcmForWord(w));
    return pcm;
}

// A tone of `amplitude` words around silence, `period` words long.
std::vector<uint16_t> tone(uint32_t count, int amplitude, double period = 40.0)
{
    std::vector<uint16_t> words(count);
    for (uint32_t i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>(kSilence + std::lround(amplitude * std::sin(2 * M_PI * i / period)));
    return words;
}

// The rest of WavFormat keeps its defaults. `after` carries extra chunk bytes, such as a smplChunk
// loop, into wavFile.
Bytes monoWav(const std::vector<uint16_t>& words, uint32_t rate, const Bytes& after = {})
{
    WavFormat format;
    format.rate = rate;
    return wavFile(format, s16Frames(pcmForWords(words)), after);
}


bool allWithin12Bits(const uint16_t* words, uint32_t count)
{
    return std::all_of(words, words + count, [](uint16_t w) { return w <= 4095; });
}

// Each test gets a fresh temporary folder, a logger whose lines LogCapture collects, an importer
// writing to that logger, and an empty image.
class SampleImportTest : public ::testing::Test
{
protected:
    // Loads a mono WAV of `words` at `rate` after choosing `targetRate`.
    void loadWords(const std::vector<uint16_t>& words, uint32_t rate, uint32_t targetRate, const Bytes& after = {})
    {
        import.setTargetRate(targetRate);
        // An ASSERT here ends only this helper, so callers go on after a failed load.
        ASSERT_TRUE(import.loadWave(dir.write("sample.wav", monoWav(words, rate, after)), Wave::CHANNEL_BOTH));
    }
    std::vector<uint16_t> converted() const
    {
        // This copies the getConvertedWords() words that follow getWords(), the words the last
        // load or conversion produced.
        return {import.getWords(), import.getWords() + import.getConvertedWords()};
    }

    TempDir dir{"karvenna-import"};
    Logger logger;
    LogCapture log{logger};
    SampleImport import{&logger};
    Ziduz2000 image{nullptr, nullptr, nullptr};
};

} // namespace

// ---- Rate conversion ------------------------------------------------------------------

TEST_F(SampleImportTest, AFileAtTheTargetRateIsOnlyNormalised)
{
    // With equal rates no conversion step runs. The expected words are the input after
    // normalizeWords, and its peak reaches 4095.
    const std::vector<uint16_t> words = tone(1000, 1000);
    loadWords(words, 31250, 31250, smplChunk(0, 100, 900));

    std::vector<uint16_t> expected = words;
    SampleWords::normalizeWords(expected.data(), uint32_t(expected.size()));
    EXPECT_EQ(converted(), expected);
    EXPECT_EQ(import.getSourceRate(), 31250u);
    // The smpl loop 100..900 and the full 0..1000 selection pass through unscaled.
    EXPECT_EQ(import.getConvertedLoopStart(), 100u);
    EXPECT_EQ(import.getConvertedLoopEnd(), 900u);
    EXPECT_EQ(import.getStartPoint(), 0u);
    EXPECT_EQ(import.getEndPoint(), 1000u);
    EXPECT_EQ(*std::max_element(expected.begin(), expected.end()), 4095);
}

TEST_F(SampleImportTest, HalvingTheRateHalvesTheWordsAndTheLoop)
{
    // 1001 words at half rate give about 500. The loop points scale by truncation: 101 becomes 50,
    // and 901 becomes 450.5, which is cut to 450.
    loadWords(tone(1001, 1000, 400.0), 31250, 15625, smplChunk(0, 101, 901));
    EXPECT_NEAR(double(import.getConvertedWords()), 500.5, 2.0);
    EXPECT_EQ(import.getConvertedLoopStart(), 50u) << "truncated";
    EXPECT_EQ(import.getConvertedLoopEnd(), 450u);
    EXPECT_EQ(import.getEndPoint(), import.getConvertedWords());
}

TEST_F(SampleImportTest, SilenceStaysExactlySilence)
{
    // Silence alone, and silence around a tone: the converter must not pull the ends of
    // the sample toward word 0.
    std::vector<uint16_t> framed(6000, kSilence);
    const std::vector<uint16_t> middle = tone(2000, 30, 50.0);
    std::copy(middle.begin(), middle.end(), framed.begin() + 2000);

    // 4410 words at 44100 Hz give about 3125 words at 31250 Hz, hence the bound of 3000.
    loadWords(std::vector<uint16_t>(4410, kSilence), 44100, 31250);
    const std::vector<uint16_t> silent = converted();
    ASSERT_GT(silent.size(), 3000u);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](uint16_t w) { return w == kSilence; }));

    loadWords(framed, 44100, 31250);
    const std::vector<uint16_t> words = converted();
    // The tone starts near word 2000 * 31250 / 44100 ≈ 1417 of the roughly 4250 converted words,
    // so 700 words at each end hold only padding.
    const std::size_t edge = 700; // well clear of the tone at this rate
    EXPECT_TRUE(std::all_of(words.begin(), words.begin() + edge, [](uint16_t w) { return w == kSilence; }));
    EXPECT_TRUE(std::all_of(words.end() - edge, words.end(), [](uint16_t w) { return w == kSilence; }));
    // Amplitude 30 is normalised up to 4095. Any overshoot at the edges would have to stay below
    // that to pass.
    EXPECT_EQ(*std::max_element(words.begin(), words.end()), 4095) << "the tone, not a transient, is the peak";
}

TEST_F(SampleImportTest, ConvertedFullScaleSquareStaysInside12Bits)
{
    // This is a full-scale square of 25 words high and 25 low. Its hard edges are where a
    // converter is most likely to overshoot 0 or 4095.
    std::vector<uint16_t> square(3000);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 25) % 2 ? 4095 : 0;
    for (uint32_t target : {15625u, 31250u, 41667u}) {
        loadWords(square, 22050, target);
        EXPECT_GT(import.getConvertedWords(), 0u);
        EXPECT_TRUE(allWithin12Bits(import.getWords(), import.getConvertedWords())) << target;
    }
}

TEST(SampleRateConversion, RefusesRatesTheConverterCannotTake)
{
    // The output buffer is prefilled with 7 so that any write by a refused conversion would show
    // in out[0].
    const uint16_t words[4] = {2048, 3000, 1000, 2048};
    uint16_t out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    struct Case {
        uint32_t source, target;
        bool ok;
    } const cases[] = {
        {0, 15625, false}, {15625, 0, false}, {1, 41667, false}, {41667 * 257u, 41667, false},
        {200, 41667, true}, {41667 * 250u, 41667, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SampleRateConversion::canConvert(c.source, c.target), c.ok) << c.source << " -> " << c.target;
        if (!c.ok) {
            const auto result = SampleRateConversion::convert(words, 4, c.source, c.target, out, 8);
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(out[0], 7) << "nothing written";
        }
    }
}

TEST(SampleRateConversion, ScalesPointsWithoutOverflow)
{
    // scalePoint computes point * target / source, truncated: 1000 * 41667 / 44100 ≈ 944.8 gives
    // 944. A result above 32 bits saturates at 0xFFFFFFFF, and a source rate of 0 gives 0.
    EXPECT_EQ(SampleRateConversion::scalePoint(901, 31250, 15625), 450u);
    EXPECT_EQ(SampleRateConversion::scalePoint(1000, 44100, 41667), 944u);
    EXPECT_EQ(SampleRateConversion::scalePoint(0xFFFFFFF0u, 8000, 41667), 0xFFFFFFFFu);
    EXPECT_EQ(SampleRateConversion::scalePoint(1000, 0, 41667), 0u);
}

// ---- Normalising -----------------------------------------------------------------------

TEST(SampleWordsNormalize, PeakFromAllButTheLastFourAndNeverOutside12Bits)
{
    // The peak deviation from 2048 is taken from all words but the last four. Every word is then
    // scaled so that the peak lands on 1 or 4095 and clamped to 0..4095. In the first case the
    // peak is 100, so 2098, which is 50 above silence, becomes 2048 + 1023 = 3071.
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        std::vector<uint16_t> expected;
    } const cases[] = {
        {"peak maps to 1 and 4095", {2048, 2148, 1948, 2098, 2048, 2048, 2048, 2048},
         {2048, 4095, 1, 3071, 2048, 2048, 2048, 2048}},
        {"a loud word among the last four is clamped", {2048, 2058, 2038, 2048, 2048, 4095, 0, 2048},
         {2048, 4095, 1, 2048, 2048, 4095, 0, 2048}},
        {"converter undershoot just below 65536 counts as a deviation", {2048, 65536 - 100, 2148, 2048, 2048, 2048, 2048},
         {2048, 1, 2143, 2048, 2048, 2048, 2048}},
        {"four words or fewer stay", {2048, 3000, 1000, 2048}, {2048, 3000, 1000, 2048}},
        {"silence stays", {2048, 2048, 2048, 2048, 2048, 2048}, {2048, 2048, 2048, 2048, 2048, 2048}},
        {"without a peak, out-of-range words are still clamped", {2048, 2048, 2048, 2048, 5000, 65000},
         {2048, 2048, 2048, 2048, 4095, 0}},
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> words = c.words;
        SampleWords::normalizeWords(words.data(), uint32_t(words.size()));
        EXPECT_EQ(words, c.expected) << c.what;
    }
}

// ---- Snapping --------------------------------------------------------------------------

namespace {

// Loud words everywhere except the near-silent ones listed.
std::vector<uint16_t> loudExcept(std::initializer_list<uint32_t> quiet, uint32_t count = 2000)
{
    // A word of 3000 lies 952 above silence and counts as loud. A word of 2050 lies only 2 above
    // and counts as quiet, so quiet words act as snap targets.
    std::vector<uint16_t> words(count, 3000);
    for (uint32_t at : quiet)
        words[at] = 2050;
    return words;
}

} // namespace

// A small move searches from the requested point in its direction for the next quiet word. A jump
// of 501 is taken as typed. An upward search stops at end - 1, and the start is always kept below
// the end.
TEST(SampleWordsSnap, StartPointTable)
{
    const std::vector<uint16_t> words = loudExcept({0, 1000, 1010, 1500});
    struct Case {
        const char* what;
        uint32_t previous, requested, end, expected;
    } const cases[] = {
        {"one step up searches up to the next quiet word", 1000, 1001, 2000, 1010},
        {"steps up within the window snap too", 1000, 1010, 2000, 1010},
        {"a step down searches down", 1010, 1009, 2000, 1000},
        {"down with nothing quiet on the way ends at 0", 5, 4, 2000, 0},
        {"no change keeps a quiet word", 1500, 1500, 2000, 1500},
        {"the upward search stops below the end", 1011, 1012, 1400, 1399},
        {"a typed value 500 away is taken as typed", 1000, 1500 + 1, 2000, 1501},
        {"a start at the end becomes end - 1", 1600, 1700, 1700, 1699},
        {"an empty sample keeps 0", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SampleWords::PointMove move{words.data(), uint32_t(words.size()), c.previous, c.requested};
        EXPECT_EQ(SampleWords::snapStartPoint(move, c.end), c.expected) << c.what;
    }
}

// This mirrors the start. A step up from the quiet word 1010 passes on to the next quiet word,
// 1500. A downward search stops at start + 1, an upward search stops at the last word index 1999,
// and the count 2000 itself is reached only by a direct step from 1999.
TEST(SampleWordsSnap, EndPointMirrorsTheStart)
{
    const std::vector<uint16_t> words = loudExcept({0, 1000, 1010, 1500});
    struct Case {
        const char* what;
        uint32_t previous, requested, start, expected;
    } const cases[] = {
        {"one step up searches up from the new value", 1000, 1001, 0, 1010},
        {"from a quiet word one step up moves on", 1010, 1011, 0, 1500},
        {"one step down searches down", 1010, 1009, 0, 1000},
        {"the downward search stops above start + 1", 990, 989, 980, 981},
        {"the upward search stops at the last word", 1995, 1996, 0, 1999},
        {"the end of the sample can be reached", 1999, 2000, 0, 2000},
        {"a typed value far away is taken as typed", 1000, 1700, 0, 1700},
        {"an end at the start becomes start + 1", 1300, 1200, 1200, 1201},
    };
    for (const auto& c : cases) {
        SampleWords::PointMove move{words.data(), uint32_t(words.size()), c.previous, c.requested};
        EXPECT_EQ(SampleWords::snapEndPoint(move, c.start), c.expected) << c.what;
    }
}

TEST_F(SampleImportTest, StepsRightAfterALoadSnap)
{
    std::vector<uint16_t> words = loudExcept({0, 7}, 100);
    // The quiet words are 0 and 7 out of 100.
    loadWords(words, 31250, 31250);
    import.moveStartPoint(60); // a typed jump, then back
    import.setTargetRate(31250);
    import.convertSampleRate(); // a new conversion selects the whole sample again
    ASSERT_EQ(import.getStartPoint(), 0u);
    // The reconversion must reset the point the move starts from to 0. Measured from the earlier
    // 60, a request of 1 would search down and end at 0.
    EXPECT_EQ(import.moveStartPoint(1), 7u) << "the first arrow step after a conversion snaps";
}

// ---- Length cuts -----------------------------------------------------------------------

TEST_F(SampleImportTest, LengthsAreCutToTheSlotAndThenToTheImage)
{
    struct Case {
        bool extended;
        uint32_t stored;
    } const cases[] = {{false, 131071}, {true, 262143}};
    // The loop runs from 200000 to 590000 in a long tone at equal rates, so no conversion scales
    // the points.
    loadWords(tone(600000, 1500, 64.0), 15625, 15625, smplChunk(0, 200000, 590000));
    EXPECT_EQ(import.getSourceWordCount(), 526336u);
    EXPECT_EQ(import.getConvertedWords(), 526335u);
    // 100000 is far from 0, so it is taken as typed. The stored words then run from there to the
    // slot's limit.
    ASSERT_EQ(import.moveStartPoint(100000), 100000u);
    for (const auto& c : cases) {
        image.setExtendedMemory(c.extended);
        ASSERT_TRUE(import.importInto(image, 3));
        // The stored end is 131071 without extended memory and 262143 with it, and the loop end is
        // clamped to that same stored end.
        EXPECT_EQ(image.getEndPoint(3), c.stored);
        // The loop is shifted by the start and kept inside the stored words.
        EXPECT_EQ(image.getReleaseLoopStart(3), 100000u);
        EXPECT_EQ(image.getReleaseLoopEnd(3), c.stored);
        EXPECT_TRUE(allWithin12Bits(image.getSampleData(3), Ziduz2000::kSlotWords));
    }
}

// ---- Import into the image -------------------------------------------------------------

TEST_F(SampleImportTest, ImportWritesTheSelectionRateLoopAndSwitches)
{
    // The selection is words 100..1099; loop points are shifted by 100 and kept in 0..1000.
    struct Case {
        const char* what;
        Bytes smpl;
        bool release, reverse, backAndForth;
        uint32_t loopStart, loopEnd;
    } const cases[] = {
        {"forward", smplChunk(0, 300, 800), true, false, false, 200, 700},
        {"back-and-forth", smplChunk(1, 300, 800), true, false, true, 200, 700},
        {"reverse", smplChunk(2, 300, 800), true, true, false, 200, 700},
        {"no loop: the file's length, clamped to the words stored", {}, false, false, false, 0, 1000},
        {"a loop before the selection", smplChunk(0, 20, 80), false, false, false, 0, 0},
        {"a loop after the selection", smplChunk(2, 1150, 1190), false, false, false, 1000, 1000},
        {"a loop the file gives backwards", smplChunk(0, 800, 300), false, false, false, 700, 200},
        {"an empty loop", smplChunk(1, 500, 500), false, false, false, 400, 400},
    };
    const struct {
        uint32_t hz;
        Ziduz2000::sample_rate_te code;
    } rates[] = {{15625, Ziduz2000::SAMPLE_RATE_15625},
                 {31250, Ziduz2000::SAMPLE_RATE_31250},
                 {41667, Ziduz2000::SAMPLE_RATE_41667}};
    for (const auto& c : cases) {
        for (const auto& rate : rates) {
            // Source and target rates are equal, so the expected rate code follows from the file's
            // own rate alone.
            loadWords(tone(1200, 1000, 120.0), rate.hz, rate.hz, c.smpl);
            import.moveStartPoint(100);
            import.moveEndPoint(1100);
            ASSERT_EQ(import.getStartPoint(), 100u) << "a typed start is taken as typed";
            // Leftovers of an earlier import must not survive.
            image.setReverseActive(5, true);
            image.setBfLoopActive(5, true);
            ASSERT_TRUE(import.importInto(image, 5));
            EXPECT_EQ(image.getSampleRate(5), rate.code) << c.what;
            EXPECT_EQ(image.getEndPoint(5), 1000u) << c.what;
            EXPECT_STREQ(image.getSampleName(5), "sample.wav");
            EXPECT_EQ(image.releaseLoopEnabled(5), c.release) << c.what;
            EXPECT_EQ(image.reverseEnabled(5), c.reverse) << c.what;
            EXPECT_EQ(image.bfLoopEnabled(5), c.backAndForth) << c.what;
            EXPECT_EQ(image.getReleaseLoopStart(5), c.loopStart) << c.what;
            EXPECT_EQ(image.getReleaseLoopEnd(5), c.loopEnd) << c.what;
        }
    }
    // The stored words are words 100..1099 of the converted sample, normalised again.
    std::vector<uint16_t> expected(import.getWords() + 100, import.getWords() + 1100);
    // The selection is normalised again on its own, so its peak reaches 4095 even if the whole
    // sample peaked elsewhere.
    SampleWords::normalizeWords(expected.data(), 1000);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.getSampleData(5)));
    // The word past the 1000 stored words is silence.
    EXPECT_EQ(image.getSampleData(5)[1000], kSilence);
    EXPECT_EQ(image.m_sound_ast[5].root_key, SoundRecord::defaults().root_key) << "a WAV file writes no root key";
}

TEST_F(SampleImportTest, AnEmptySelectionOrAMissingSlotWritesNothing)
{
    // This fails before any load. The later slot 0 check confirms this call stored nothing.
    EXPECT_FALSE(import.importInto(image, 0)) << "nothing loaded yet";
    loadWords(tone(100, 500), 31250, 31250);
    // Slot 16 is refused, which leaves sounds 0 to 15 as the valid slots.
    EXPECT_FALSE(import.importInto(image, 16));
    EXPECT_EQ(image.getSampleWords(0), 0u);
}

// ---- Bad files -------------------------------------------------------------------------

TEST_F(SampleImportTest, AFileThatCannotBeUsedChangesNothingAndSaysWhy)
{
    import.setTargetRate(31250);
    Sf2Header one;
    one.name = "One";
    one.end = 100;
    Sf2Header two = one;
    two.name = "Two";
    two.start = 100;
    two.end = 200;
    Sf2Header zeroHz = two;
    zeroHz.name = "ZeroHz";
    zeroHz.rate = 0;
    Sf2Header zeroHzFirst = one;
    zeroHzFirst.rate = 0;
    // A SoundFont list of three entries, the third at 0 Hz, followed by a good WAV, gives the
    // state that every failing load below must leave untouched.
    ASSERT_TRUE(import.loadSoundFont(
        dir.write("font.sf2", sf2File(pcmForWords(tone(200, 900, 30.0)), {one, two, zeroHz}))));
    loadWords(tone(400, 700), 31250, 31250);
    const std::vector<uint16_t> before = converted();
    const std::string name = import.getSampleName();

    WavFormat floats;
    floats.bits = 32;
    const Bytes good = monoWav(tone(100, 500), 31250);
    // 44 bytes ends the file right after the RIFF, format and data headers, so none of the 100
    // frames the data header announces can be read.
    constexpr std::size_t kHeaderBytes = 44; // RIFF, format and data chunk headers
    struct Case {
        const char* file;
        bool written, soundFont;
        Bytes bytes;
        const char* reason;
    } const cases[] = {
        {"missing.wav", false, false, {}, "missing.wav cannot be opened"},
        {"junk.wav", true, false, Bytes{'n', 'o', 'p', 'e'}, "junk.wav is no wave file"},
        {"nodata.wav", true, false, riffFile("WAVE", fmtChunk(WavFormat{})), "nodata.wav holds no sample words"},
        {"float.wav", true, false, wavFile(floats, Bytes(64, 0)),
         "float.wav has 32 bits per sample; only 8, 16 and 24 are read"},
        {"cutinheader.wav", true, false, Bytes(good.begin(), good.begin() + 30), "cutinheader.wav holds no sample words"},
        {"cutbeforedata.wav", true, false, Bytes(good.begin(), good.begin() + kHeaderBytes),
         "cutbeforedata.wav ends inside its data: 0 of 100 frames read"},
        {"empty.sf2", true, true, sf2File({}, {}), "empty.sf2 lists no sample"},
        {"junk.sf2", true, true, Bytes(100, 0x55), "junk.sf2 is no SoundFont file"},
        // Rates no instrument rate can be converted from: the file yields no sample.
        {"zerohz.wav", true, false, monoWav(tone(100, 500), 0),
         "zerohz.wav declares a sample rate of 0 Hz, which cannot be converted"},
        {"onehz.wav", true, false, monoWav(tone(100, 500), 1),
         "onehz.wav declares a sample rate of 1 Hz, which cannot be converted"},
        {"allones.wav", true, false, monoWav(tone(100, 500), 0xFFFFFFFFu),
         "allones.wav declares a sample rate of 4294967295 Hz, which cannot be converted"},
        {"zerohz.sf2", true, true, sf2File(pcmForWords(tone(100, 900)), {zeroHzFirst}),
         "zerohz.sf2: its first sample declares a sample rate of 0 Hz, which cannot be converted"},
    };
    for (const auto& c : cases) {
        const std::string path = c.written ? dir.write(c.file, c.bytes) : dir.file(c.file);
        // Each refused load must return false and set a reason naming the file.
        EXPECT_FALSE(c.soundFont ? import.loadSoundFont(path) : import.loadWave(path, Wave::CHANNEL_BOTH)) << c.file;
        EXPECT_EQ(import.getLoadError(), c.reason);
    }

    // After all the failures, the words, the name and the font list are those of the last good
    // loads.
    EXPECT_EQ(converted(), before);
    EXPECT_EQ(import.getSampleName(), name);
    EXPECT_EQ(import.soundFontNames(), (std::vector<std::string>{"One", "Two", "ZeroHz"}))
        << "the list of the last good font";
    // The third entry declares 0 Hz, so it cannot become active. The second entry still can.
    EXPECT_FALSE(import.makeSoundFontActive(2)) << "a sample of 0 Hz is not taken";
    EXPECT_EQ(converted(), before);
    EXPECT_TRUE(import.makeSoundFontActive(1));
    EXPECT_TRUE(log.contains("holds no sample words"));
    // The reader logs its own reason, so its line is found even though getLoadError was replaced
    // by later loads.
    EXPECT_TRUE(log.contains("has 32 bits per sample")) << "the reader's own line still reaches the log";

    loadWords(tone(400, 700), 31250, 31250);
    EXPECT_EQ(import.getLoadError(), "") << "a good load leaves no reason behind";
}

TEST(SampleImportFile, TheRiffFormTypeTellsTheReader)
{
    // The file kind is decided by content alone. Only "RIFF" followed by the form type "WAVE" or
    // "sfbk", matched exactly and case-sensitively, is recognised. Anything shorter than the
    // 12-byte header, a missing file or a folder gives Unknown.
    TempDir dir("karvenna-kind");
    using Kind = SampleImportFile::Kind;
    const Bytes wave = riffFile("WAVE", {});
    struct Case {
        const char* what;
        Bytes bytes;
        Kind kind;
    } const cases[] = {
        {"WAVE", wave, Kind::Wave},
        {"sfbk", riffFile("sfbk", {}), Kind::SoundFont},
        {"another form type", riffFile("AVI ", {}), Kind::Unknown},
        {"lower-case form type", riffFile("wave", {}), Kind::Unknown},
        {"big-endian RIFX", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, Kind::Unknown},
        {"cut inside the form type", Bytes(wave.begin(), wave.begin() + 11), Kind::Unknown},
        {"empty", {}, Kind::Unknown},
        {"not RIFF", Bytes(64, 'x'), Kind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleImportFile::kindByContent(dir.write("file", c.bytes)), c.kind) << c.what;
    EXPECT_EQ(SampleImportFile::kindByContent(dir.file("missing")), Kind::Unknown);
    EXPECT_EQ(SampleImportFile::kindByContent(dir.path.string()), Kind::Unknown) << "a folder";
}

// ---- SoundFont samples -----------------------------------------------------------------

namespace {

// Each entry's loop runs from start + 10 to start + 90, so it lies inside the entry for the
// 100-word entries used below.
Sf2Header sf2Sample(const std::string& name, uint32_t start, uint32_t end, uint8_t key, uint32_t rate = 31250)
{
    Sf2Header h;
    h.name = name;
    h.start = start;
    h.end = end;
    h.startLoop = start + 10;
    h.endLoop = start + 90;
    h.rate = rate;
    h.key = key;
    return h;
}

} // namespace

TEST(SampleImportRootKey, AnOctaveUpAndNoneForUnpitchedOrWrappingKeys)
{
    struct Case {
        int key, root;
    } const cases[] = {{60, 72}, {0, 12}, {127, 139}, {243, 255}, {244, 255}, {254, 255}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleImport::rootKeyFromSoundFont(static_cast<unsigned char>(c.key)), c.root) << c.key;
    // SoundFont key 60 becomes 72, which NoteNames shows as "C4".
    EXPECT_EQ(NoteNames::getNote(SampleImport::rootKeyFromSoundFont(60)), "C4");
}

TEST_F(SampleImportTest, SoundFontSampleWritesItsRootKeyNameAndForwardLoop)
{
    const std::vector<uint16_t> words = tone(300, 900, 30.0);
    std::vector<int16_t> data = pcmForWords(words);
    const auto path =
        dir.write("font.sf2", sf2File(data, {sf2Sample("Piano C", 0, 100, 60), sf2Sample("Noise", 100, 200, 255),
                                             sf2Sample("Odd loop", 200, 300, 48)}));
    import.setTargetRate(31250);
    // The first entry becomes active on load and brings its name, root key and loop, 10..90
    // relative to its own start.
    ASSERT_TRUE(import.loadSoundFont(path));
    EXPECT_EQ(import.soundFontNames(), (std::vector<std::string>{"Piano C", "Noise", "Odd loop"}));
    EXPECT_EQ(import.getRootKey(), 72);
    EXPECT_EQ(import.getSampleName(), "Piano C");
    EXPECT_EQ(import.getLoopMode(), Wave::LOOP_FORWARD);
    ASSERT_TRUE(import.importInto(image, 2));
    EXPECT_EQ(image.m_sound_ast[2].root_key, 72);
    EXPECT_STREQ(image.getSampleName(2), "Piano C");
    EXPECT_TRUE(image.releaseLoopEnabled(2));
    EXPECT_EQ(image.getReleaseLoopStart(2), 10u);
    EXPECT_EQ(image.getReleaseLoopEnd(2), 90u);

    // Unpitched: no root key, so the sound keeps the one it has.
    ASSERT_TRUE(import.makeSoundFontActive(1));
    // The "Noise" entry's key of 255 gives kNoRootKey. The import below then leaves the sound's
    // root key 72, written by the earlier import, in place.
    EXPECT_EQ(import.getRootKey(), SampleImport::kNoRootKey);
    ASSERT_TRUE(import.importInto(image, 2));
    EXPECT_EQ(image.m_sound_ast[2].root_key, 72);
}

TEST_F(SampleImportTest, SoundFontLoopOutsideTheSampleImportsAsNoLoop)
{
    std::vector<int16_t> data = pcmForWords(tone(200, 900, 30.0));
    Sf2Header inside = sf2Sample("in", 0, 100, 60);
    Sf2Header outside = sf2Sample("out", 0, 100, 60);
    // An end loop of 150 lies past the entry's end of 100. This loop, and the empty one below,
    // both load as LOOP_NONE.
    outside.endLoop = 150; // past the sample's end
    Sf2Header empty = sf2Sample("empty", 0, 100, 60);
    empty.endLoop = empty.startLoop;
    import.setTargetRate(31250);
    ASSERT_TRUE(import.loadSoundFont(dir.write("loops.sf2", sf2File(data, {inside, outside, empty}))));
    const Wave::loop_mode_te expected[] = {Wave::LOOP_FORWARD, Wave::LOOP_NONE, Wave::LOOP_NONE};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(import.makeSoundFontActive(i));
        EXPECT_EQ(import.getLoopMode(), expected[i]) << i;
        ASSERT_TRUE(import.importInto(image, 0));
        EXPECT_EQ(image.releaseLoopEnabled(0), expected[i] == Wave::LOOP_FORWARD) << i;
        EXPECT_LE(image.getReleaseLoopEnd(0), image.getEndPoint(0)) << i;
    }

    // A selection that starts past the loop leaves it empty: no loop either.
    ASSERT_TRUE(import.makeSoundFontActive(0));
    // The start of 95 lies past both loop points, 10 and 90. Shifted by the start, both clamp to
    // the same point, so the loop is empty and switched off.
    ASSERT_EQ(import.moveStartPoint(95), 95u);
    ASSERT_TRUE(import.importInto(image, 0));
    EXPECT_EQ(image.getReleaseLoopStart(0), image.getReleaseLoopEnd(0));
    EXPECT_FALSE(image.releaseLoopEnabled(0));
}

TEST_F(SampleImportTest, SoundFontEntriesAreTakenByTheirFullIndex)
{
    std::vector<int16_t> data(300 * 4);
    std::vector<Sf2Header> headers;
    for (uint32_t i = 0; i < 300; ++i) {
        for (uint32_t j = 0; j < 4; ++j)
            data[i * 4 + j] = static_cast<int16_t>(j % 2 ? 16 * (int(i) + 1) : 0);
        headers.push_back(sf2Sample("s" + std::to_string(i), i * 4, i * 4 + 4, 60));
    }
    import.setTargetRate(31250);
    ASSERT_TRUE(import.loadSoundFont(dir.write("many.sf2", sf2File(data, headers))));
    ASSERT_EQ(import.soundFontNames().size(), 300u);
    // Index 260 is above 255. Entry 260 is found by its full index, as its name and its second
    // source word, 2048 + 261, show.
    ASSERT_TRUE(import.makeSoundFontActive(260));
    EXPECT_EQ(import.getSampleName(), "s260");
    EXPECT_EQ(import.getSourceWords()[1], 2048 + 261);

    // Index 300, one past the list, and the largest size_t are both refused, and neither changes
    // the active entry.
    EXPECT_FALSE(import.makeSoundFontActive(300));
    EXPECT_FALSE(import.makeSoundFontActive(std::size_t(-1)));
    EXPECT_EQ(import.getSampleName(), "s260") << "an index past the list changes nothing";
}
