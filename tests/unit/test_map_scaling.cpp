// How a map scales its sounds: percentages, the graph values of the scaled envelopes,
// which sounds a map holds, the reverse flag and the curves of the map page's graphs.
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace MapScaling;

namespace {

// One stored map byte, with the percentage and text it must give.
struct PercentCase {
    unsigned char stored;
    int percent;
    const char* text;
};

// 128 is 100 %, and 127 and 129 round to it as well. 64 gives 50 %, 192 gives 150 % and 255 gives
// 200 %, while 0 and 1 both give 0 %.
const PercentCase kPercentCases[] = {
    {0, 0, "0%"},     {1, 0, "0%"},       {64, 50, "50%"},    {127, 100, "100%"}, {128, 100, "100%"},
    {129, 100, "100%"}, {130, 101, "101%"}, {192, 150, "150%"}, {255, 200, "200%"},
};

TEST(MapPercentage, OfAStoredByteAndItsText)
{
    for (const PercentCase& c : kPercentCases) {
        // Both calls go through scalingValue first; the stored byte is not taken as a percentage
        // itself.
        EXPECT_EQ(int(percentage(scalingValue(c.stored))), c.percent) << "stored " << int(c.stored);
        EXPECT_EQ(percentageText(scalingValue(c.stored)), c.text) << "stored " << int(c.stored);
    }
}

TEST(MapPercentage, SliderValuesStoreAroundUnity)
{
    // The three points fit stored = slider + 128, so -127 stores 1 and 127 stores 255.
    EXPECT_EQ(storedByte(-127), 1);
    EXPECT_EQ(storedByte(0), 128);
    EXPECT_EQ(storedByte(127), 255);
}

// Selects which scaling rule apply() calls, so one table can cover all four.
enum class Rule { Time, Attack, Sustain, AmountPeak };

struct GraphCase {
    const char* name;
    Rule rule;
    unsigned char v;
    unsigned char mapByte; // the scaling byte; its percentage is p
    int expected;
};

// Dispatches to the chosen rule. The -1000 after the switch is returned only for a value outside
// the enum, and it would fail any expected value in the table.
int apply(Rule rule, unsigned char v, unsigned char p)
{
    switch (rule) {
    case Rule::Time:
        return scaledTime(v, p);
    case Rule::Attack:
        return scaledAttack(v, p);
    case Rule::Sustain:
        return scaledSustain(v, p);
    case Rule::AmountPeak:
        return scaledAmountPeak(v, p);
    }
    return -1000;
}

// Times scale with the percentage and truncate, are held within 1..62, and 63 stays 63. So 40 at
// 150 % is 60, 50 at 150 % is 75, cut to 62, 30 at 199 % is 59.7, truncated to 59, 30 at 0 % is
// lifted to 1, and an input of 200 is cut to 62.
const GraphCase kGraphCases[] = {
    {"release 63 holds at 0 %", Rule::Time, 63, 1, 63},
    {"release 63 holds at 200 %", Rule::Time, 63, 255, 63},
    {"decay 62 at 200 % stays 62", Rule::Time, 62, 255, 62},
    {"decay 40 at 150 %", Rule::Time, 40, 192, 60},
    {"decay 50 at 150 % is cut to 62", Rule::Time, 50, 192, 62},
    {"release 30 at 0 % becomes 1", Rule::Time, 30, 1, 1},
    {"release 20 at 100 %", Rule::Time, 20, 128, 20},
    {"release 30 at 199 % truncates", Rule::Time, 30, 254, 59},
    {"a time above 63 from outside is cut", Rule::Time, 200, 128, 62},
    {"attack 0 stays 0 at 200 %", Rule::Attack, 0, 255, 0},
    {"attack 1 at 50 % gives 0", Rule::Attack, 1, 64, 0},
    {"attack 62 at 200 % gives 62", Rule::Attack, 62, 255, 62},
    {"attack 63 at 100 % gives 62", Rule::Attack, 63, 128, 62},
    {"attack 20 at 0 % gives 0", Rule::Attack, 20, 1, 0},
    {"sustain 200 at 150 % is cut to 255", Rule::Sustain, 200, 192, 255},
    {"sustain 0 stays 0", Rule::Sustain, 0, 255, 0},
    {"sustain 100 at 50 %", Rule::Sustain, 100, 64, 50},
    {"amount 128 at 100 % is flat", Rule::AmountPeak, 128, 128, 0},
    {"amount 128 at 200 % is cut to 255", Rule::AmountPeak, 128, 255, 255},
    {"amount 128 at 0 % hangs at -255", Rule::AmountPeak, 128, 1, -255},
    {"amount 255 at 100 %", Rule::AmountPeak, 255, 128, 254},
    {"amount 0 at 100 % hangs at -255", Rule::AmountPeak, 0, 128, -255},
    {"amount 128 at 50 %", Rule::AmountPeak, 128, 64, -128},
    {"amount 255 at 200 % is cut to 255", Rule::AmountPeak, 255, 255, 255},
};

// Attack has 0 as its floor: 1 at 50 % and 20 at 0 % give 0. Sustain caps at 255. The amount peaks
// fit 2 * (v * p / 100) - 256 kept within ±255; for example, 128 at 50 % gives 2 * 64 - 256 =
// -128, and 255 at 100 % gives 254.
TEST(MapGraphValues, FollowTheInstrumentsIntegerRules)
{
    for (const GraphCase& c : kGraphCases)
        EXPECT_EQ(apply(c.rule, c.v, percentage(scalingValue(c.mapByte))), c.expected) << c.name;
}

TEST(MapReverse, OnlyBitThreeOfByteTwentyChanges)
{
    // The default flags byte is 128, with only bit 7 set, so the reverse bit starts clear.
    MapRecord map = MapRecord::defaults();
    EXPECT_FALSE(reversed(map));
    // Setting the flag adds bit 3: 128 + 8 = 136.
    setReversed(map, true);
    EXPECT_EQ(map[MapByte::Flags], 136);
    EXPECT_TRUE(reversed(map));
    setReversed(map, false);
    EXPECT_EQ(map[MapByte::Flags], 128);
    // With every bit set, clearing must remove only bit 3, leaving 0xF7.
    map[MapByte::Flags] = 0xFF;
    setReversed(map, false);
    EXPECT_EQ(map[MapByte::Flags], 0xF7);
}

class MapSounds : public ::testing::Test
{
protected:
    // Sound `sound` in map `map` (transpose 0) with or without a sample.
    void place(unsigned sound, unsigned map, bool withSample)
    {
        SoundRecord& s = image.m_sound_ast[sound];
        // place(9, 1, ...) below shows that the slot written for map index 1 is the one map 9
        // reads for sound 9.
        s.transposeMap(slotInHalf(map)) = 0;
        s.sample_status = withSample ? SoundRecord::kHasSample : 0;
    }

    Ziduz2000 image{nullptr, nullptr, nullptr};
};

TEST_F(MapSounds, BelongAndUseWithinTheMapsHalfOnly)
{
    place(0, 0, true);  // sound 1 in map "1"
    place(9, 1, true);  // sound 10 in map "2" = its slot 1, which serves map "A"
    place(3, 0, false); // sound 4 in map "1", no sample

    // belongs needs transpose 0 in the map's slot and a sound from the map's half; uses also needs
    // a sample. Index 16, for either a sound or a map, gives false for both.
    struct Case {
        unsigned sound, map;
        bool belongs, uses;
    } cases[] = {
        {0, 0, true, true},    {0, 8, false, false},  // sound 1 never belongs to map "9"
        {9, 9, true, true},    {9, 1, false, false},  // its slot 1 serves map "A", not map "2"
        {3, 0, true, false},   {2, 0, false, false},  // transpose 88
        {8, 0, false, false},  {16, 0, false, false}, // beyond the sounds
        {0, 16, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(belongs(image, c.sound, c.map), c.belongs) << "sound " << c.sound << " map " << c.map;
        EXPECT_EQ(uses(image, c.sound, c.map), c.uses) << "sound " << c.sound << " map " << c.map;
    }
}

TEST_F(MapSounds, PageCurvesOnePerUsedSoundInSoundOrder)
{
    // Sound 3 belongs to the map but has no sample, so only sounds 1, 4 and 6 yield curves, in
    // that index order.
    for (unsigned s : {1u, 4u, 6u})
        place(s, 0, true);
    place(3, 0, false); // belongs, but without a sample it draws nothing
    SoundRecord& sound2 = image.m_sound_ast[1];
    sound2.amp_attack_rate = 20;
    sound2.amp_decay_rate = 40;
    sound2.amp_sustain_level = 200;
    sound2.amp_release_rate = 63;
    sound2.amp_2nd_release_rate = 0;
    sound2.relativeMixMap(0) = 77;
    sound2.filt_env_amount = 255;
    MapRecord& map = image.m_map_ast[0];
    // Attack 20 at 200 % gives 40, and decay 40 at 150 % gives 60. Sustain 200 at 150 % is cut to
    // 255, release 63 holds, and second release 0 is lifted to 1, matching `first` below.
    map[MapByte::AmpAttack] = 255;  // 200 %
    map[MapByte::AmpDecay] = 192;   // 150 %
    map[MapByte::AmpSustain] = 192; // 150 %
    map[MapByte::EnvAmount] = 128;

    const auto vca = pageCurves(image, 0, Envelope::Vca, false);
    ASSERT_EQ(vca.size(), 3u);
    EnvelopeCurve first;
    first.attack = 40;
    first.decay = 60;
    first.sustain = 255;
    first.release = 63;
    first.secondRelease = 1;
    // The peak is the sound's relative mix in the slot map 0 reads, here 77.
    first.peak = 77;
    first.colour = {255, 255, 0};
    first.xOffset = 0;
    // The curves differ in colour per sound and in xOffset by their position in the list, while
    // yOffset is 3 for all three.
    first.yOffset = 3;
    EXPECT_TRUE(vca[0] == first);
    const SoundColour cyan{0, 255, 255}, olive{128, 128, 0};
    EXPECT_EQ(std::make_tuple(vca[1].colour.red, vca[1].colour.green, vca[1].colour.blue),
              std::make_tuple(cyan.red, cyan.green, cyan.blue));
    EXPECT_EQ(std::make_tuple(vca[2].colour.red, vca[2].colour.green, vca[2].colour.blue),
              std::make_tuple(olive.red, olive.green, olive.blue));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(vca[i].xOffset, i);
        EXPECT_EQ(vca[i].yOffset, 3);
    }

    const auto vcf = pageCurves(image, 0, Envelope::Vcf, false);
    ASSERT_EQ(vcf.size(), 3u);
    // Outside the amount view, the VCF peak is kFullPeak. In the amount view, amount 255 at 100 %
    // (EnvAmount 128) gives 254.
    EXPECT_EQ(vcf[0].peak, kFullPeak);
    const auto amount = pageCurves(image, 0, Envelope::Vcf, true);
    EXPECT_EQ(amount[0].peak, 254);

    EXPECT_TRUE(pageCurves(image, 8, Envelope::Vca, false).empty()) << "map 9 holds none of sounds 1-8";
}

TEST_F(MapSounds, UpperHalfReadsTheSlotOfItsMapAndItsOwnColours)
{
    // Sound 9 in map 9 takes its slot-1 mix, 42, as its peak, with its own colour and yOffset 1.
    place(8, 9, true); // sound 9 in map "A"
    image.m_sound_ast[8].relativeMixMap(1) = 42;
    const auto vca = pageCurves(image, 9, Envelope::Vca, false);
    ASSERT_EQ(vca.size(), 1u);
    EXPECT_EQ(vca[0].peak, 42);
    EXPECT_EQ(std::make_tuple(vca[0].colour.red, vca[0].colour.green, vca[0].colour.blue),
              std::make_tuple(0, 0, 255));
    EXPECT_EQ(vca[0].yOffset, 1);
}

} // namespace
