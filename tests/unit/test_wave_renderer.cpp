// Rendering a note into sample words: lengths by mode, normalising, and settings that
// only a damaged settings block can bring.
#include "support/synthstart.h"
#include "synth/waverenderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using synthtest::startEngine;

// words is the whole buffer after the render, marker words included; length is the count that
// render returned.
struct Rendered {
    std::vector<uint16_t> words;
    uint32_t length;
};

class WaveRendererTest : public ::testing::Test
{
protected:
    // Each test starts from the engine's initial settings, which the tests below then change
    // through the global DCO and SYNENG tables.
    void SetUp() override { startEngine(); }

    // Renders note into kBufferWords words, by default at a fixed length of 1000 words. It returns
    // the whole buffer together with the length that render reports.
    Rendered render(uint8_t note, uint32_t sampleWords = 1000, uint32_t mode = WaveRenderer::LENGTH_FIXED)
    {
        // Filled with a marker so words written past the length would show.
        std::vector<uint16_t> buffer(WaveRenderer::kBufferWords, 0xBEEF);
        const uint32_t length = renderer.render(buffer.data(), sampleWords, mode, note);
        return {buffer, length};
    }

    WaveRenderer renderer;
};

std::pair<uint16_t, uint16_t> extremes(const Rendered& r)
{
    auto [low, high] = std::minmax_element(r.words.begin(), r.words.begin() + r.length);
    return {*low, *high};
}

bool reachesFullScale(const Rendered& r)
{
    auto [low, high] = extremes(r);
    // Full scale spans 2048 - 2047 = 1 to 2048 + 2047 = 4095. The render must stay inside that
    // span and touch one of its ends, so the word 0 never appears.
    return low >= 1 && high <= 4095 && (low == 1 || high == 4095);
}

bool untouchedBeyond(const Rendered& r)
{
    return std::all_of(r.words.begin() + r.length, r.words.end(), [](uint16_t w) { return w == 0xBEEF; });
}

TEST_F(WaveRendererTest, TheInitialSettingsGiveAThousandWordsOfASawAtFullScale)
{
    Rendered r = render(36);
    EXPECT_EQ(r.length, 1000u);
    EXPECT_TRUE(reachesFullScale(r));
    EXPECT_TRUE(untouchedBeyond(r));
}

TEST_F(WaveRendererTest, IntervalModesTakeTheOscillatorsPeriod)
{
    // At note 69, with the initial settings, the first oscillator's period gives 96 words and each
    // of the others 376. Modes 5 and 0xFFFFFFFF fall back to the fixed 1000 words.
    const struct {
        uint32_t mode, words;
    } cases[] = {{WaveRenderer::LENGTH_DCO1, 96}, {WaveRenderer::LENGTH_DCO2, 376}, {WaveRenderer::LENGTH_DCO3, 376},
                 {WaveRenderer::LENGTH_DCO4, 376}, {WaveRenderer::LENGTH_FIXED, 1000}, {5, 1000}, {0xFFFFFFFF, 1000}};
    for (const auto& c : cases) {
        Rendered r = render(69, 1000, c.mode);
        EXPECT_EQ(r.length, c.words) << c.mode;
        EXPECT_TRUE(untouchedBeyond(r)) << c.mode;
    }
}

TEST_F(WaveRendererTest, EveryLengthIsHeldToTheBuffer)
{
    // Requested lengths below 3 become 3, and those above 262144 become 262144, with no word
    // written past the length.
    const struct {
        uint32_t asked, used;
    } cases[] = {{0, 3}, {1, 3}, {3, 3}, {262144, 262144}, {262145, 262144}, {0xFFFFFFFF, 262144}};
    for (const auto& c : cases) {
        Rendered r = render(36, c.asked);
        EXPECT_EQ(r.length, c.used) << c.asked;
        EXPECT_TRUE(untouchedBeyond(r)) << c.asked;
    }
}

TEST_F(WaveRendererTest, ASilentRenderStaysAtTheMiddle)
{
    // With the first oscillator's level at zero and the others at their initial settings, every
    // word must be the middle value 2048.
    DCO_dco_set_as[0].level_u8 = 0;
    Rendered r = render(60);
    EXPECT_TRUE(std::all_of(r.words.begin(), r.words.begin() + r.length, [](uint16_t w) { return w == 2048; }));
}

TEST_F(WaveRendererTest, TheFirstRenderAfterStartIsTheSameEveryTime)
{
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].waveform_e = DCO_NOISE;
        DCO_dco_set_as[i].level_u8 = 100;
    }
    // Noise at level 100 on all four oscillators; after a fresh startEngine the same 5000 words
    // must come out again.
    Rendered first = render(48, 5000);
    startEngine();
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].waveform_e = DCO_NOISE;
        DCO_dco_set_as[i].level_u8 = 100;
    }
    Rendered again = render(48, 5000);
    EXPECT_EQ(first.words, again.words);
    // The noise carries on in a later render, so it differs.
    Rendered later = render(48, 5000);
    EXPECT_NE(first.words, later.words);
}

// Every model and algorithm reaches exactly 1 or 4095 at its largest deviation.
TEST_F(WaveRendererTest, EveryRenderWithSoundIsNormalisedToFullScale)
{
    for (const synthtest::ModelCase& c : synthtest::everyModelAndAlgorithm()) {
        startEngine();
        synthtest::selectModel(c);
        for (int i = 0; i < 4; ++i) {
            // Oscillator i gets waveform number i and a transpose of 7 * i, so the four transposes
            // are 0, 7, 14 and 21.
            DCO_dco_set_as[i].waveform_e = static_cast<DCO_waveform_t>(i);
            DCO_dco_set_as[i].level_u8 = 100;
            SYNENG_dco_set_as[i].transpose_i8 = static_cast<int8_t>(7 * i);
        }
        Rendered r = render(48, 4000);
        EXPECT_TRUE(reachesFullScale(r)) << c.name;
    }
}

// Four sines at full volume with full sine volume LFOs, multiplied together: the engine's
// output passes what a 16-bit word holds, and still normalises cleanly.
TEST_F(WaveRendererTest, RingModOfFourLoudSinesStaysOnTheRightSideOfTheMiddle)
{
    auto loudRingMod = [] {
        startEngine();
        DCO_synmode_e = DCO_RING_1234;
        for (int i = 0; i < 4; ++i) {
            DCO_dco_set_as[i].waveform_e = DCO_SINE;
            DCO_dco_set_as[i].level_u8 = 127;
            SYNENG_dco_set_as[i].transpose_i8 = static_cast<int8_t>(5 * i);
            DCO_volmod_set_as[i].waveform_e = DCO_SINE;
            DCO_volmod_set_as[i].level_u8 = 127;
            DCO_volmod_set_as[i].freq_mHz_u32 = 10000;
        }
        DCO_vUpdateRuntime();
    };
    loudRingMod();
    Rendered r = render(60, 20000);
    // The per-word values from this render peak above 32767, beyond what a 16-bit word holds, yet
    // the words must still reach full scale.
    const std::vector<int32_t>& d = renderer.deviations();
    const int32_t peak = std::max(*std::max_element(d.begin(), d.begin() + r.length),
                                  -*std::min_element(d.begin(), d.begin() + r.length));
    ASSERT_GT(peak, 32767) << "the output exceeds a 16-bit word";
    EXPECT_TRUE(reachesFullScale(r));

    // The engine's own outputs, tick by tick as the render runs them.
    loudRingMod();
    // Replays the render by hand: reset, key on at the renderer's velocity and one handler call
    // before the loop. Each word is then compared with the buffer value at the input index read
    // just before that word's handler call.
    WaveRenderer::resetSynth();
    SYNENG_vKeyOn(60, WaveRenderer::kVelocity);
    SYNENG_vHandler();
    for (uint32_t i = 0; i < r.length; ++i) {
        const uint16_t in = SYNENG_sample_in_idx_u16;
        SYNENG_vHandler();
        // The stored value is read as signed 32-bit and widened to 64 bits before the offset is
        // taken off. A positive output must map to a word at or above 2048, and a negative one to
        // a word at or below it.
        const int64_t output = int64_t(int32_t(SYNENG_buf_au32[in])) - SYNENG_OUTPUT_OFFSET;
        if (output > 0) {
            ASSERT_GE(r.words[i], 2048) << i;
        } else if (output < 0) {
            ASSERT_LE(r.words[i], 2048) << i;
        }
    }
}

TEST_F(WaveRendererTest, SettingsOnlyADamagedBlockBringsStayInsideTheBuffer)
{
    // Extreme ratio, fixed frequency and note values under FM algorithm 11 must still give a
    // length from 3 to 262144. No word may be written past that length, and every oscillator
    // period must be at least 1.
    const struct {
        const char* what;
        int8_t ratio;
        uint32_t fixedHz;
        uint8_t note;
        uint32_t mode;
    } cases[] = {
        {"ratio 127 at note 126", 127, 440, 126, WaveRenderer::LENGTH_FIXED},
        {"fixed 4 MHz", 0, 4000000, 60, WaveRenderer::LENGTH_FIXED},
        {"ratio 127 in an interval mode", 127, 440, 126, WaveRenderer::LENGTH_DCO2},
        {"5 mHz in an interval mode", -128, 440, 60, WaveRenderer::LENGTH_DCO1},
    };
    for (const auto& c : cases) {
        startEngine();
        for (int i = 0; i < 4; ++i) {
            DCO_dco_set_as[i].ratio_i8 = c.ratio;
            DCO_dco_set_as[i].fixed_freq_Hz_u32 = c.fixedHz;
            DCO_dco_set_as[i].waveform_e = static_cast<DCO_waveform_t>(i);
            DCO_dco_set_as[i].level_u8 = 127;
        }
        DCO_synmode_e = DCO_FM;
        DCO_fm_algorithm_u8 = 11;
        Rendered r = render(c.note, 262144, c.mode);
        EXPECT_GE(r.length, 3u) << c.what;
        EXPECT_LE(r.length, 262144u) << c.what;
        EXPECT_TRUE(untouchedBeyond(r)) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(DCO_dco_rt_as[i].period_f, 1.0f) << c.what;
    }
}

} // namespace
