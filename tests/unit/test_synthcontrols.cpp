// The analogue settings' control table on a bare sound record: what each slider stores,
// what the stored bytes read back as, and what the instrument's display shows for them.
#include "core/image/paramrecords.h"
#include "sound/synthcontrols.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SynthControls;

// One slider setting, the record bytes it must leave as (byte index, value) pairs, and the display
// text. Any byte not listed must keep the value it had before the store.
struct StoreCase {
    Control control;
    int slider;
    std::vector<std::pair<int, int>> bytes; // record byte, value
    const char* text;
};

// The cases have no names, so this labels each one for SCOPED_TRACE by control number and slider.
std::string describe(const StoreCase& c)
{
    return "control " + std::to_string(int(c.control)) + " slider " + std::to_string(c.slider);
}

TEST(SynthControls, EachSliderStoresItsBytesAndShowsTheInstrumentsText)
{
    // Signed controls store slider plus 128 in one byte, so -127 stores 1 and 0 stores 128, and
    // their text carries an explicit sign. Cutoff and resonance write two bytes, and sliders 0 and
    // 1 both show "0".
    const StoreCase cases[] = {
        {AMP_ATTACK, 0, {{4, 0}}, "INST."},
        {AMP_ATTACK, 62, {{4, 62}}, "62"},
        {AMP_DECAY, 63, {{2, 63}}, "INF"},
        {AMP_DECAY, 1, {{2, 1}}, "1"},
        {AMP_SUSTAIN, 0, {{3, 0}}, "OFF"},
        {AMP_SUSTAIN, 1, {{3, 1}}, "0"},
        {AMP_SUSTAIN, 2, {{3, 2}}, "1"},
        {AMP_SUSTAIN, 255, {{3, 255}}, "127"},
        {AMP_RELEASE, 63, {{0, 63}}, "INF"},
        {AMP_RELEASE, 1, {{0, 1}}, "1"},
        {AMP_ALT_RELEASE, 63, {{1, 63}}, "INF"},
        {AMP_ALT_RELEASE, 1, {{1, 1}}, "1"},
        {FILTER_ATTACK, 0, {{10, 0}}, "INST."},
        {FILTER_ATTACK, 62, {{10, 62}}, "62"},
        {FILTER_DECAY, 63, {{8, 63}}, "INF"},
        {FILTER_DECAY, 1, {{8, 1}}, "1"},
        {FILTER_SUSTAIN, 0, {{9, 0}}, "OFF"},
        {FILTER_SUSTAIN, 255, {{9, 255}}, "127"},
        {FILTER_RELEASE, 63, {{6, 63}}, "INF"},
        {FILTER_RELEASE, 1, {{6, 1}}, "1"},
        {FILTER_ALT_RELEASE, 63, {{7, 63}}, "INF"},
        {FILTER_ALT_RELEASE, 1, {{7, 1}}, "1"},
        {FILTER_CUTOFF, 0, {{14, 0x00}, {15, 0x7F}}, "0"},
        {FILTER_CUTOFF, 1, {{14, 0x00}, {15, 0xFF}}, "0"},
        {FILTER_CUTOFF, 255, {{14, 0x7F}, {15, 0xFF}}, "127"},
        {FILTER_RESONANCE, 0, {{12, 0x00}, {13, 0x3F}}, "0"},
        {FILTER_RESONANCE, 255, {{12, 0x3F}, {13, 0xFF}}, "127"},
        {FILTER_ENV_AMOUNT, -127, {{16, 1}}, "-127"},
        {FILTER_ENV_AMOUNT, 0, {{16, 128}}, "+0"},
        {FILTER_ENV_AMOUNT, 127, {{16, 255}}, "+127"},
        {FILTER_KB_TRACK, 127, {{17, 127}}, "63"},
        {FILTER_KB_TRACK, 255, {{17, 255}}, "127"},
        {VELOCITY_ATTACK, -127, {{18, 1}}, "-127"},
        {VELOCITY_ATTACK, 0, {{18, 128}}, "+0"},
        {VELOCITY_RELEASE, 127, {{19, 255}}, "+127"},
        {VELOCITY_VCA_PEAK, -127, {{5, 1}}, "-127"},
        {VELOCITY_VCF_PEAK, 127, {{11, 255}}, "+127"},
    };
    // Marks each control that has at least one case. The loop at the end fails for any of the
    // kControls controls left without one, so a new control needs a row in this table.
    std::vector<bool> covered(kControls, false);
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(describe(c));
        covered[c.control] = true;
        SoundRecord r{};
        // Filling the record with 0xA5 rather than zero makes a stray write, including one that
        // stores zero, show as a changed byte.
        for (unsigned i = 0; i < SoundRecord::kSize; ++i)
            r[i] = 0xA5; // any byte the slider must not touch stays
        SoundRecord expected = r;
        for (const auto& [byte, value] : c.bytes)
            expected[byte] = static_cast<unsigned char>(value);

        // The store is checked three ways: every byte of the record, the text read from those
        // bytes, and sliderValue returning the slider that was stored.
        store(r, c.control, c.slider);

        for (unsigned i = 0; i < SoundRecord::kSize; ++i)
            EXPECT_EQ(int(r[i]), int(expected[i])) << "byte " << i;
        EXPECT_EQ(text(r, c.control), c.text);
        EXPECT_EQ(sliderValue(r, c.control), c.slider);
    }
    for (int control = 0; control < kControls; ++control)
        EXPECT_TRUE(covered[control]) << "control " << control << " has no case";
}

TEST(SynthControls, EveryValueWrittenReadsBackAsTheSliderThatWroteIt)
{
    // Sweeps every value in each control's range on a fresh default record. ASSERT stops at the
    // first mismatch, so one wrong control does not flood the output.
    for (int control = 0; control < kControls; ++control) {
        const Range r = range(Control(control));
        for (int v = r.minimum; v <= r.maximum; ++v) {
            SoundRecord record = SoundRecord::defaults();
            store(record, Control(control), v);
            ASSERT_EQ(sliderValue(record, Control(control)), v) << "control " << control;
        }
    }
}

// These bytes are ones store never writes, yet the readers must still return a value for them. For
// example, signed byte 0 reads as -128, one below the -127 the first test stores. Resonance words
// 0, 1 and 62 all read as slider 0, and word FFFF reads as slider 1023, shown as 511.
TEST(SynthControls, BytesOnlyTheInstrumentOrAFileBringReadSafely)
{
    struct Case {
        const char* name;
        Control control;
        std::vector<std::pair<int, int>> bytes;
        int slider;
        const char* text;
    };
    const Case cases[] = {
        {"signed byte 0", VELOCITY_ATTACK, {{18, 0}}, -128, "-128"},
        {"env amount byte 0", FILTER_ENV_AMOUNT, {{16, 0}}, -128, "-128"},
        {"attack above its range", AMP_ATTACK, {{4, 200}}, 200, "200"},
        {"decay 0", AMP_DECAY, {{2, 0}}, 0, "0"},
        {"resonance word 0", FILTER_RESONANCE, {{12, 0}, {13, 0}}, 0, "0"},
        {"resonance word 1", FILTER_RESONANCE, {{12, 0}, {13, 1}}, 0, "0"},
        {"resonance word 62", FILTER_RESONANCE, {{12, 0}, {13, 62}}, 0, "0"},
        {"resonance word FFFF", FILTER_RESONANCE, {{12, 0xFF}, {13, 0xFF}}, 1023, "511"},
        {"cutoff word 0", FILTER_CUTOFF, {{14, 0}, {15, 0}}, 0, "0"},
        {"cutoff word 126", FILTER_CUTOFF, {{14, 0}, {15, 126}}, 0, "0"},
        {"cutoff word between steps", FILTER_CUTOFF, {{14, 0x01}, {15, 0x00}}, 1, "0"},
        {"cutoff word FFFF", FILTER_CUTOFF, {{14, 0xFF}, {15, 0xFF}}, 511, "255"},
    };
    for (const Case& c : cases) {
        SoundRecord r = SoundRecord::defaults();
        for (const auto& [byte, value] : c.bytes)
            r[byte] = static_cast<unsigned char>(value);
        EXPECT_EQ(sliderValue(r, c.control), c.slider) << c.name;
        EXPECT_EQ(text(r, c.control), c.text) << c.name;
    }
}

TEST(SynthControls, VcfPeakFollowsTheEnvelopeAmountInTheAmountView)
{
    SoundRecord r = SoundRecord::defaults();
    // Each pair is an envelope-amount byte and the peak expected in the amount view, which is
    // twice the byte minus 128: 1 gives -254 and 0 gives -256. Outside that view the peak stays
    // 255 for every case.
    const std::pair<int, int> cases[] = {{1, -254}, {128, 0}, {255, 254}, {0, -256}};
    for (const auto& [amount, peak] : cases) {
        // The same record is reused for all cases, and only filt_env_amount changes between them.
        r.filt_env_amount = static_cast<unsigned char>(amount);
        EXPECT_EQ(vcfPeak(r, false), 255) << amount;
        EXPECT_EQ(vcfPeak(r, true), peak) << amount;
    }
}

} // namespace
