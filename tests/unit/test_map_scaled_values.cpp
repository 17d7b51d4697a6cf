// One sound as a map plays it: the scaled values dialog's 19 texts in the instrument's
// units and its two pairs of curves.
#include "core/image/mapscaledvalues.h"
#include "core/image/ziduz2000.h"

#include <gtest/gtest.h>
#include <string>

using namespace MapScaledValues;

namespace {

// Percentages by their stored map byte.
constexpr uint8_t k0 = 1, k50 = 64, k100 = 128, k150 = 192, k199 = 254, k200 = 255;

// Converts a stored map byte into the percentage the rules take, so the tables can list map bytes.
// k0 = 1 gives 0 % and k200 = 255 gives 200 %.
uint8_t p(uint8_t mapByte)
{
    return MapScaling::percentage(MapScaling::scalingValue(mapByte));
}

// One envelope case: the raw sound value v, the map byte scaling it, the text the dialog shows and
// the graph value drawn.
struct EnvelopeRuleCase {
    const char* name;
    Shown (*rule)(uint8_t, uint8_t);
    uint8_t v;
    uint8_t mapByte;
    const char* text;
    int graph;
};

// Times scale with the percentage, with 1 as floor and 62 as ceiling. For example, 30 at 200 %
// gives 60 and 40 gives 62, while 63 shows INF at both 0 % and 200 %. Attack 0, or attack 20 at 0
// %, shows INST. with graph 0.
const EnvelopeRuleCase kEnvelopeCases[] = {
    {"release 20 at 100 %", timeRule, 20, k100, "20", 20},
    {"release 0 at 100 % shows 1", timeRule, 0, k100, "1", 1},
    {"release 63 at 0 %", timeRule, 63, k0, "INF", 63},
    {"release 63 at 200 %", timeRule, 63, k200, "INF", 63},
    {"release 30 at 200 %", timeRule, 30, k200, "60", 60},
    {"release 30 at 199 %", timeRule, 30, k199, "59", 59},
    {"release 40 at 200 %", timeRule, 40, k200, "62", 62},
    {"release 1 at 0 %", timeRule, 1, k0, "1", 1},
    {"sustain 200 at 100 %", sustainRule, 200, k100, "100", 200},
    {"sustain 200 at 200 %", sustainRule, 200, k200, "127", 254},
    {"sustain 101 at 100 %", sustainRule, 101, k100, "50", 100},
    {"sustain 0 at 200 %", sustainRule, 0, k200, "OFF", 0},
    {"attack 63 at 100 %", attackRule, 63, k100, "62", 62},
    {"attack 0", attackRule, 0, k200, "INST.", 0},
    {"attack 20 at 0 %", attackRule, 20, k0, "INST.", 0},
    {"attack 50 at 150 %", attackRule, 50, k150, "62", 62},
};

TEST(ScaledValueRules, EnvelopeTextsAndTheirCurves)
{
    for (const EnvelopeRuleCase& c : kEnvelopeCases) {
        // The rule receives the percentage, not the map byte. Text and graph are checked
        // separately because they can differ: sustain text is half the graph value, so 200 at 200
        // % graphs 254 but shows 127, and 0 shows OFF.
        const Shown shown = c.rule(c.v, p(c.mapByte));
        EXPECT_EQ(shown.text, c.text) << c.name;
        EXPECT_EQ(int(shown.graph), c.graph) << c.name;
    }
}

// Like EnvelopeRuleCase, for rules that return a plain signed number instead of a text and a
// graph.
struct NumberRuleCase {
    const char* name;
    int (*rule)(uint8_t, uint8_t);
    uint8_t v;
    uint8_t mapByte;
    int expected;
};

// offsetRule scales the distance from 128 and caps it at ±127: 228 is +100, which at 150 % becomes
// +150, cut to 127. amountRule scales the whole byte before subtracting 128: 228 at 50 % gives 114
// - 128 = -14, and at 0 % gives -128, held at -127. Tracking shows half the byte, so 200 gives
// 100.
const NumberRuleCase kNumberCases[] = {
    {"velocity +100 at 100 %", offsetRule, 228, k100, 100},
    {"velocity +100 at 150 % is cut", offsetRule, 228, k150, 127},
    {"velocity +100 at 50 %", offsetRule, 228, k50, 50},
    {"velocity -100 at 150 % is cut", offsetRule, 28, k150, -127},
    {"velocity -100 at 50 %", offsetRule, 28, k50, -50},
    {"amount +100 at 100 %", amountRule, 228, k100, 100},
    {"amount +100 at 50 %", amountRule, 228, k50, -14},
    {"amount +100 at 0 %", amountRule, 228, k0, -127},
    {"amount 0 at 100 %", amountRule, 128, k100, 0},
    {"tracking 200 at 100 %", trackingRule, 200, k100, 100},
    {"tracking 200 at 200 % is cut", trackingRule, 200, k200, 127},
};

TEST(ScaledValueRules, VelocityAmountAndTracking)
{
    for (const NumberRuleCase& c : kNumberCases)
        EXPECT_EQ(c.rule(c.v, p(c.mapByte)), c.expected) << c.name;
}

TEST(ScaledValueRules, CutoffAndResonanceFromTheirTwoBytes)
{
    // high and low form a signed 16-bit value, high * 256 + low; 63 and 255 make 16383.
    const struct {
        const char* name;
        int (*rule)(uint8_t, uint8_t, uint8_t);
        uint8_t high, low, mapByte;
        int expected;
    } cases[] = {
        {"cutoff 16383 at 100 %", cutoffRule, 63, 255, k100, 63},
        {"cutoff 16383 at 150 %", cutoffRule, 63, 255, k150, 95},
        {"cutoff 16383 at 200 %", cutoffRule, 63, 255, k200, 127},
        {"cutoff 100", cutoffRule, 0, 100, k100, 0},
        {"cutoff -32768 is negative", cutoffRule, 0x80, 0x00, k100, -128},
        {"cutoff 32767 at 200 % is cut", cutoffRule, 0x7F, 0xFF, k200, 127},
        {"resonance 8191 at 100 %", resonanceRule, 31, 255, k100, 63},
        {"resonance -32768 has no lower limit", resonanceRule, 0x80, 0x00, k200, -512},
    };
    // Cutoff divides the scaled value by 256 and is cut at 127: 16383 at 150 % is 24574, giving
    // 95, and 0x8000 is -32768, giving -128. Resonance divides by 128 with no lower limit: 8191
    // gives 63, and -32768 at 200 % gives -512.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(c.high, c.low, p(c.mapByte)), c.expected) << c.name;
}

class ScaledValuesOfASound : public ::testing::Test
{
protected:
    Ziduz2000 image{nullptr, nullptr, nullptr};
};

// Sound 15 in map 9, with only AmpDecay moved to 150 %. Every other map byte keeps the cleared
// 128, which is 100 %.
TEST_F(ScaledValuesOfASound, FillEveryFieldAndListTheScaledCurveBeforeTheOwn)
{
    SoundRecord& s = image.m_sound_ast[15];
    s.amp_attack_rate = 0;
    s.amp_decay_rate = 40;
    s.amp_sustain_level = 200;
    s.amp_release_rate = 63;
    s.amp_2nd_release_rate = 10;
    s.attack_vel_sensitivity = 228;
    s.filt_key_tracking = 200;
    // The 11 in slot 0 is a decoy; only the 77 may appear as the scaled curve's peak.
    s.relativeMixMap(1) = 77; // map "A" reads slot 2
    s.relativeMixMap(0) = 11;
    MapRecord& m = image.m_map_ast[9];
    m[MapScaling::MapByte::AmpDecay] = k150;

    // The last argument, false, asks for the plain VCF view; the amount view is tested next.
    const Values v = compute(image, 15, 9, false);
    EXPECT_EQ(v.texts[VCA_ATTACK], "INST.");
    // Decay 40 at 150 % gives 60. Release 63 shows INF, and velocity 228 shows 100, the distance
    // from 128, without a sign.
    EXPECT_EQ(v.texts[VCA_DECAY], "60");
    EXPECT_EQ(v.texts[VCA_SUSTAIN], "100");
    EXPECT_EQ(v.texts[VCA_RELEASE], "INF");
    EXPECT_EQ(v.texts[VCA_2ND_RELEASE], "10");
    EXPECT_EQ(v.texts[VELOCITY_ATTACK], "100");
    EXPECT_EQ(v.texts[FILTER_KEY_TRACKING], "100");
    // The fields not set above must still get some text.
    for (unsigned f = 0; f < FIELDS; ++f)
        EXPECT_FALSE(v.texts[f].empty()) << f;

    ASSERT_EQ(v.vca.size(), 2u);
    // The scaled curve comes first, with yOffset 2 against the own curve's 1. The own curve keeps
    // the unscaled decay of 40 and a full peak of 255.
    const MapScaling::EnvelopeCurve& scaled = v.vca[0];
    EXPECT_EQ(std::make_tuple(scaled.attack, scaled.decay, scaled.sustain, scaled.release, scaled.secondRelease),
              std::make_tuple(0, 60, 200, 63, 10));
    EXPECT_EQ(scaled.peak, 77);
    EXPECT_EQ(std::make_tuple(scaled.colour.red, scaled.colour.green, scaled.colour.blue),
              std::make_tuple(235, 248, 250));
    EXPECT_EQ(std::make_tuple(scaled.xOffset, scaled.yOffset), std::make_tuple(0, 2));
    const MapScaling::EnvelopeCurve& own = v.vca[1];
    EXPECT_EQ(std::make_tuple(own.decay, own.sustain, own.peak), std::make_tuple(40, 200, 255));
    EXPECT_EQ(std::make_tuple(own.colour.red, own.colour.green, own.colour.blue), std::make_tuple(255, 255, 255));
    EXPECT_EQ(std::make_tuple(own.xOffset, own.yOffset), std::make_tuple(0, 1));
    ASSERT_EQ(v.vcf.size(), 2u);
    // Outside the amount view, both VCF curves have the full peak of 255.
    EXPECT_EQ(v.vcf[0].peak, 255);
    EXPECT_EQ(v.vcf[1].peak, 255);
}

TEST_F(ScaledValuesOfASound, TheAmountViewSetsTheVcfPeaks)
{
    // In the amount view, the scaled peak stays within ±255, while the own peak is (amount - 128)
    // * 2 with no cap. So amount 0 gives -255 scaled but -256 own, and 255 at 200 % gives 255
    // scaled but 254 own.
    const struct {
        uint8_t amount, mapByte;
        int scaledPeak, ownPeak;
    } cases[] = {
        {128, k100, 0, 0},
        {128, k50, -128, 0},
        {255, k200, 255, 254},
        {0, k100, -255, -256},
    };
    for (const auto& c : cases) {
        image.m_sound_ast[2].filt_env_amount = c.amount;
        image.m_map_ast[2][MapScaling::MapByte::EnvAmount] = c.mapByte;
        const Values v = compute(image, 2, 2, true);
        EXPECT_EQ(v.vcf[0].peak, c.scaledPeak) << int(c.amount) << " at " << int(c.mapByte);
        EXPECT_EQ(v.vcf[1].peak, c.ownPeak) << int(c.amount) << " at " << int(c.mapByte);
    }
}

TEST_F(ScaledValuesOfASound, NumbersOutOfRangeGiveNothing)
{
    // A sound or map index of 16 yields empty curve lists.
    EXPECT_TRUE(compute(image, 16, 0, false).vca.empty());
    EXPECT_TRUE(compute(image, 0, 16, false).vcf.empty());
}

} // namespace
