// How the preset keyboard shows a preset: each keyboard mode's ranges of the two maps'
// sounds as key colours and labels, without a window.
#include "core/image/ziduz2000.h"
#include "preset/presetkeylayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using PresetKeyLayout::Label;

namespace {

// A sound of the image placed in map `map` of its own half with top key `top`.
struct Placed {
    // Index into `m_sound_ast`; labels show it one higher, so sound 1 is labelled "2". The cases
    // put sounds 0..7 on half 0 and sounds 8..15 on half 1.
    unsigned char sound; // 0..15
    unsigned char map;   // 0..7
    // Written to `hiKeyMap`. The cases show that a top above 96 is drawn and labelled at key 96,
    // and that a top of 127 or more leaves the sound out of the view.
    unsigned char top;
};

// Names the halves of a key that a run colours. `Both` sets the upper and the lower colour.
enum class On { Both, Lower, Upper };

// Keys first..last show sound `sound` (index) on the given halves.
struct KeyRun {
    // `first` and `last` are both inclusive.
    unsigned first;
    unsigned last;
    unsigned char sound;
    On halves;
};

// One parameter of the suite: the sounds written into the image, the preset fields to set, and the
// colours and labels the view must show.
struct LayoutCase {
    const char* name;
    std::vector<Placed> sounds;
    // Written to `keyboard_mode`. By the case names, 0 merges, 1 splits, 2 plays the right map
    // only, 3 the left map only, 4 layers, and 6 switches by velocity.
    unsigned char mode;
    // `maps_above_7_and_halves_beyond_1` shows that a map of 8 contributes nothing, while a half
    // of 2 acts as half 1.
    unsigned char leftMap, leftHalf, rightMap, rightHalf;
    // Only split mode uses it. The split cases show that 0 or 1 leaves only the right map, 127
    // keeps the left map whole with no marker, and a marker appears only for a point in 36..96.
    unsigned char splitPoint;
    std::vector<KeyRun> runs; // every other shown key is plain
    // Compared as a whole vector, so the order and any duplicate labels both matter.
    std::vector<Label> labels;
};

// The helpers below set `Label`'s two flags: the first is true for text on the upper half, the
// second marks the split point.
Label lower(unsigned char key, const char* text)
{
    return {key, text, false, false};
}

Label upper(unsigned char key, const char* text)
{
    return {key, text, true, false};
}

Label splitMark(unsigned char key)
{
    return {key, "S", false, true};
}

// The steps of a 12-key octave that are black. Key 36 (36 % 12 = 0) is white and key 61 (61 % 12 =
// 1) is black.
bool isBlack(unsigned key)
{
    const unsigned step = key % 12;
    return step == 1 || step == 3 || step == 6 || step == 8 || step == 10;
}

// Written out here rather than taken from the palette code under test: the palette's own
// colours, 50 darker in each channel on black keys.
SoundColour expectedColour(unsigned char sound, unsigned key)
{
    static const SoundColour palette[16] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {155, 155, 255},
                                            {0, 255, 255},   {255, 128, 0},   {128, 128, 0},   {128, 128, 128},
                                            {0, 0, 255},     {255, 0, 255},   {245, 162, 137}, {216, 167, 206},
                                            {183, 211, 171}, {236, 175, 147}, {255, 232, 179}, {235, 248, 250}};
    // Sixteen entries, one per sound index, so `sound` must be 0..15.
    SoundColour c = palette[sound];
    if (isBlack(key)) {
        // Clamps at 0 instead of letting the uint8_t subtraction wrap: 255 becomes 205, and 30
        // becomes 0.
        const auto dark = [](uint8_t v) { return static_cast<uint8_t>(v > 50 ? v - 50 : 0); };
        c = {dark(c.red), dark(c.green), dark(c.blue)};
    }
    return c;
}

// The colour of a key that no run covers: black keys black, white keys white.
SoundColour plain(unsigned key)
{
    return isBlack(key) ? SoundColour{0, 0, 0} : SoundColour{255, 255, 255};
}

bool same(const SoundColour& a, const SoundColour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Used only in failure messages, so a mismatch prints the actual channels.
std::string describe(const SoundColour& c)
{
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

class PresetKeys : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // A new image per test. Each test writes only the sound records and the preset it needs.
    Ziduz2000 image{nullptr, nullptr, nullptr};
};

TEST_P(PresetKeys, ShowTheMapsSoundsByTheKeyboardMode)
{
    const LayoutCase& c = GetParam();
    for (const Placed& p : c.sounds) {
        SoundRecord& sound = image.m_sound_ast[p.sound];
        // Both steps are needed for a sound to show: the collection test leaves out a sound
        // without `kHasSample` and one whose transpose is not 0.
        sound.sample_status = SoundRecord::kHasSample;
        sound.transposeMap(p.map) = 0;
        sound.hiKeyMap(p.map) = p.top;
    }
    // Preset 4 is the one passed to `viewOf` below.
    PresetRecord& preset = image.m_preset_ast[4];
    preset.keyboard_mode = c.mode;
    preset.left_map = c.leftMap;
    preset.left_map_half = c.leftHalf;
    preset.right_map = c.rightMap;
    preset.right_map_half = c.rightHalf;
    preset.split_point = c.splitPoint;

    const PresetKeyLayout::View view = PresetKeyLayout::viewOf(image, 4);
    // Every mode in this suite must be drawn; the modes that draw nothing are tested separately.
    ASSERT_TRUE(view.drawn);
    // 36..96 is the range of drawn keys; tops above 96 are expected at 96.
    for (unsigned key = 36; key <= 96; ++key) {
        SoundColour wantUpper = plain(key);
        SoundColour wantLower = plain(key);
        // Runs are applied in list order, and each sets only its own halves. In the velocity case
        // the upper-only run leaves keys 51..80 plain on the lower half.
        for (const KeyRun& run : c.runs) {
            if (key < run.first || key > run.last)
                continue;
            if (run.halves != On::Lower)
                wantUpper = expectedColour(run.sound, key);
            if (run.halves != On::Upper)
                wantLower = expectedColour(run.sound, key);
        }
        EXPECT_TRUE(same(view.upperOf(key), wantUpper)) << "key " << key << " upper " << describe(view.upperOf(key));
        EXPECT_TRUE(same(view.lowerOf(key), wantLower)) << "key " << key << " lower " << describe(view.lowerOf(key));
    }
    // In layer mode each label appears once for the lower half and again for the upper half. Merge
    // and split label only the lower half.
    EXPECT_EQ(view.labels, c.labels);
}

// Split cases cut a left sound that reaches the split point to end one key below it: 80 becomes 59
// with split 60. A left sound above that is dropped (90), as is a cut left with no key (65 after a
// sound ends at 59). Right-map sounds start at the split point.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PresetKeys,
    ::testing::Values(
        LayoutCase{"left_only_three_sounds",
                   {{1, 0, 47}, {4, 0, 59}, {6, 0, 96}},
                   3, 0, 0, 0, 1, 60,
                   {{36, 47, 1, On::Both}, {48, 59, 4, On::Both}, {60, 96, 6, On::Both}},
                   {lower(47, "2"), lower(59, "5"), lower(96, "7")}},
        LayoutCase{"right_only_leaves_the_left_map_out",
                   {{1, 0, 47}, {9, 2, 70}},
                   2, 0, 0, 2, 1, 60,
                   {{36, 70, 9, On::Both}},
                   {lower(70, "10")}},
        LayoutCase{"two_sounds_with_one_top",
                   {{9, 0, 60}, {8, 0, 60}},
                   3, 0, 1, 0, 1, 60,
                   {{36, 60, 8, On::Both}},
                   {lower(60, "9"), lower(60, "10")}},
        LayoutCase{"a_top_above_the_keyboard",
                   {{0, 0, 100}, {1, 0, 110}},
                   3, 0, 0, 0, 1, 60,
                   {{36, 96, 0, On::Both}},
                   {lower(96, "1"), lower(96, "2")}},
        LayoutCase{"sounds_that_do_not_play",
                   {{2, 0, 127}, {3, 0, 200}},
                   3, 0, 0, 0, 1, 60,
                   {},
                   {}},
        LayoutCase{"merge_with_one_map_on_both_sides",
                   {{0, 0, 50}, {1, 0, 70}},
                   0, 0, 0, 0, 0, 60,
                   {{36, 50, 0, On::Both}, {51, 70, 1, On::Both}},
                   {lower(50, "1"), lower(70, "2")}},
        LayoutCase{"merge_with_two_maps_sharing_a_top",
                   {{0, 0, 60}, {0, 1, 60}, {2, 1, 80}},
                   0, 0, 0, 1, 0, 60,
                   {{36, 60, 0, On::Both}, {61, 80, 2, On::Both}},
                   {lower(60, "1"), lower(60, "1"), lower(80, "3")}},
        LayoutCase{"layer_with_one_map_on_both_sides",
                   {{0, 0, 50}, {1, 0, 70}},
                   4, 0, 0, 0, 0, 60,
                   {{36, 50, 0, On::Both}, {51, 70, 1, On::Both}},
                   {lower(50, "1"), lower(70, "2"), upper(50, "1"), upper(70, "2")}},
        LayoutCase{"velocity_switch_left_below_right_above",
                   {{0, 0, 50}, {9, 3, 80}},
                   6, 0, 0, 3, 1, 60,
                   {{36, 50, 0, On::Lower}, {36, 80, 9, On::Upper}},
                   {lower(50, "1"), upper(80, "10")}},
        LayoutCase{"split_left_ends_below_the_split_point",
                   {{0, 0, 40}, {8, 0, 70}, {9, 0, 90}},
                   1, 0, 0, 0, 1, 60,
                   {{36, 40, 0, On::Both}, {60, 70, 8, On::Both}, {71, 90, 9, On::Both}},
                   {lower(40, "1"), lower(70, "9"), lower(90, "10"), splitMark(60)}},
        LayoutCase{"split_cuts_the_left_sound_reaching_past_it",
                   {{0, 0, 50}, {1, 0, 80}, {2, 0, 90}, {8, 0, 75}},
                   1, 0, 0, 0, 1, 60,
                   {{36, 50, 0, On::Both}, {51, 59, 1, On::Both}, {60, 75, 8, On::Both}},
                   {lower(50, "1"), lower(59, "2"), lower(75, "9"), splitMark(60)}},
        LayoutCase{"split_drops_a_cut_that_leaves_no_key",
                   {{0, 0, 59}, {1, 0, 65}, {8, 0, 62}},
                   1, 0, 0, 0, 1, 60,
                   {{36, 59, 0, On::Both}, {60, 62, 8, On::Both}},
                   {lower(59, "1"), lower(62, "9"), splitMark(60)}},
        LayoutCase{"split_above_126_keeps_the_left_map_whole",
                   {{0, 0, 50}, {1, 0, 126}, {8, 0, 70}},
                   1, 0, 0, 0, 1, 127,
                   {{36, 50, 0, On::Both}, {51, 96, 1, On::Both}},
                   {lower(50, "1"), lower(96, "2")}},
        LayoutCase{"split_at_0_shows_only_the_right_map",
                   {{0, 0, 50}, {8, 0, 70}},
                   1, 0, 0, 0, 1, 0,
                   {{36, 70, 8, On::Both}},
                   {lower(70, "9")}},
        LayoutCase{"split_at_1_shows_only_the_right_map",
                   {{0, 0, 50}, {8, 0, 70}},
                   1, 0, 0, 0, 1, 1,
                   {{36, 70, 8, On::Both}},
                   {lower(70, "9")}},
        LayoutCase{"split_marker_on_the_lowest_key",
                   {{8, 0, 40}},
                   1, 0, 0, 0, 1, 36,
                   {{36, 40, 8, On::Both}},
                   {lower(40, "9"), splitMark(36)}},
        LayoutCase{"split_marker_on_the_top_key",
                   {{0, 0, 40}, {8, 0, 100}},
                   1, 0, 0, 0, 1, 96,
                   {{36, 40, 0, On::Both}, {96, 96, 8, On::Both}},
                   {lower(40, "1"), lower(96, "9"), splitMark(96)}},
        LayoutCase{"split_below_the_keyboard_has_no_marker",
                   {{8, 0, 40}},
                   1, 0, 0, 0, 1, 35,
                   {{36, 40, 8, On::Both}},
                   {lower(40, "9")}},
        LayoutCase{"maps_above_7_and_halves_beyond_1",
                   {{0, 0, 50}, {9, 1, 70}},
                   0, 8, 0, 1, 2, 60,
                   {{36, 70, 9, On::Both}},
                   {lower(70, "10")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Modes 9 and 200 are outside the modes the suite draws, and preset index 12 lies past the twelve
// presets that the receive tests number up to 12.
TEST(PresetKeysBeyondTheModes, DrawNothingNew)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    image.m_sound_ast[0].sample_status = SoundRecord::kHasSample;
    image.m_sound_ast[0].transposeMap(0) = 0;
    // A sound is placed in map 0 so that an empty view comes from the mode and not from an empty
    // map.
    for (unsigned char mode : {9, 200}) {
        image.m_preset_ast[0].keyboard_mode = mode;
        const PresetKeyLayout::View view = PresetKeyLayout::viewOf(image, 0);
        EXPECT_FALSE(view.drawn) << int(mode);
        EXPECT_TRUE(view.labels.empty());
    }
    EXPECT_FALSE(PresetKeyLayout::viewOf(image, 12).drawn);
}

// `mapHighKeys(image, map, half)` lists the sounds of that half which sit in the map, have the
// `kHasSample` bit, and have a top of 126 or less.
TEST(PresetKeysCollection, TakesOnlySoundsInTheMapWithASampleUpTo126)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    struct Sound {
        unsigned char index;
        unsigned char transpose;
        unsigned char top;
        unsigned char status;
    };
    const Sound sounds[] = {
        {8, 0, 60, SoundRecord::kHasSample},                                // in
        {9, 88, 61, SoundRecord::kHasSample},                               // not in the map
        {10, 5, 62, SoundRecord::kSampled},                                 // no sample
        {11, 0, 127, SoundRecord::kHasSample},                              // above 126
        {12, 12, 126, SoundRecord::kHasSample | SoundRecord::kReleaseLoopOn}, // in
    };
    // Only map 2 is written, so the other maps stay empty.
    for (const Sound& s : sounds) {
        image.m_sound_ast[s.index].transposeMap(2) = s.transpose;
        image.m_sound_ast[s.index].hiKeyMap(2) = s.top;
        // The fifth sound's status has another bit set besides `kHasSample`, so the test shows
        // that the sample bit is tested on its own, not the status as a whole.
        image.m_sound_ast[s.index].sample_status = s.status;
    }
    const auto list = PresetKeyLayout::mapHighKeys(image, 2, 1);
    // Sounds 8 and 12 pass. Sound 9 fails by its transpose, sound 10 by its status, and sound 11
    // by its top of 127.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].sound, 8);
    EXPECT_EQ(list[0].highKey, 60);
    EXPECT_EQ(list[1].sound, 12);
    EXPECT_EQ(list[1].highKey, 126);
    EXPECT_EQ(PresetKeyLayout::mapHighKeys(image, 2, 7).size(), 2u) << "any half but 0 is the second";
    // Sounds 8..12 all belong to the second half, so half 0 finds none.
    EXPECT_TRUE(PresetKeyLayout::mapHighKeys(image, 2, 0).empty());
    // Map 8 lies past the maps, so nothing is listed even though the sounds are in map 2.
    EXPECT_TRUE(PresetKeyLayout::mapHighKeys(image, 8, 1).empty());
}

} // namespace
