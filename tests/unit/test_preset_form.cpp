// The preset page's arithmetic without windows: map fields as labels, choice positions
// and navigation; what each control shows for a record and what it writes back.
#include "core/base/myitoa.h"
#include "core/image/presetmaps.h"
#include "core/image/ziduz2000.h"
#include "preset/presetform.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace PresetForm;

namespace {

// The text a choice shows for the record, or "" when it selects nothing.
std::string shown(const PresetRecord& record, Choice_te choice)
{
    // kNoSelection is checked first, because indexing choiceEntries with it would fall outside the
    // entries.
    const int selection = choiceSelection(record, choice);
    return selection == kNoSelection ? std::string() : choiceEntries(choice)[selection];
}

// Where the page's choices stand for a record, as if the user had not touched them.
ChoicePositions positionsShowing(const PresetRecord& record)
{
    // Starts from the record's own selections, so a test that changes one position leaves every
    // other choice showing what the record holds.
    ChoicePositions positions{};
    for (int choice = 0; choice < CHOICE_COUNT; ++choice)
        positions[choice] = choiceSelection(record, static_cast<Choice_te>(choice));
    return positions;
}

CheckStates statesShowing(const PresetRecord& record)
{
    // The check boxes as the record shows them, so a test can toggle exactly one box.
    CheckStates states{};
    for (int check = 0; check < CHECK_COUNT; ++check)
        states[check] = checked(record, static_cast<Check_te>(check));
    return states;
}

// ---- Defaults -------------------------------------------------------------------------------

TEST(PresetDefaults, AClearedImageShowsTheInstrumentsFirstPreset)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    // split_point is set to 0 before clear(), so the expected "C3" must come from clear(), not
    // from the constructor. By the note naming tested below, C3 is (3 + 2) * 12 = 60.
    image.m_preset_ast[4].split_point = 0;
    image.clear();
    const PresetRecord& r = image.m_preset_ast[4];
    EXPECT_EQ(PresetMaps::label(r.left_map_half, r.left_map), "Map 1");
    EXPECT_EQ(PresetMaps::label(r.right_map_half, r.right_map), "Map 9");
    EXPECT_EQ(mapChoiceEntries()[*PresetMaps::choicePosition(r.left_map_half, r.left_map)], "Map 1");
    EXPECT_EQ(mapChoiceEntries()[*PresetMaps::choicePosition(r.right_map_half, r.right_map)], "Map 9");
    EXPECT_EQ(shown(r, KEYBOARD_MODE), "Merge");
    EXPECT_EQ(noteText(r.split_point), "C3");
    EXPECT_EQ(noteText(r.arp_split_point), "C-2");
    EXPECT_EQ(sliderValue(r, PITCHWHEEL_RANGE), 2);
    EXPECT_EQ(sliderValue(r, LFO_VELOCITY), 0);
    EXPECT_EQ(shown(r, MIDI_MODE), "Mode 3A");
    EXPECT_EQ(shown(r, LEFT_CHANNEL), "1");
    EXPECT_EQ(shown(r, RIGHT_CHANNEL), "1");
    EXPECT_EQ(shown(r, ARP_OCTAVES), "1");
    for (Check_te on : {RX_MOD_WHEEL, TX_MOD_WHEEL, RX_PITCH_WHEEL, TX_PITCH_WHEEL, RX_PRG_CHANGE, TX_PRG_CHANGE})
        EXPECT_TRUE(checked(r, on)) << int(on);
    for (Check_te off : {RX_PRESSURE, TX_PRESSURE, DYNAMIC_ALLOCATION, STACKING_ENABLE, ARP_ENABLE})
        EXPECT_FALSE(checked(r, off)) << int(off);
}

// ---- Map fields -----------------------------------------------------------------------------

struct MapCase {
    // The half of the map number space, 0 to 255, as a record stores it.
    unsigned char half;
    // The map within that half.
    unsigned char map;
    std::optional<int> position; // nothing: the choice keeps what it showed
    // For halves 0 and 1 this is half * 8 + map + 1. For example, half 1 with map 200 gives 209.
    // Half 2 gives 19 to 26.
    unsigned char number;
    // The number written in base 17 after "Map ". For example, 10 gives "A", 19 gives "12", and
    // 209 = 12 * 17 + 5 gives "C5".
    const char* label;
    std::optional<unsigned char> navigation; // nothing: the map button leads nowhere
};

class PresetMapFields : public ::testing::TestWithParam<MapCase> {};

TEST_P(PresetMapFields, GiveChoicePositionNumberLabelAndNavigation)
{
    const MapCase& c = GetParam();
    // Position is number - 1 for halves 0 and 1 and nullopt for any other half. Navigation matches
    // the position only while it is below 16, so half 1 map 200 has position 208 but no
    // navigation.
    EXPECT_EQ(PresetMaps::choicePosition(c.half, c.map), c.position);
    EXPECT_EQ(PresetMaps::mapNumber(c.half, c.map), c.number);
    EXPECT_EQ(PresetMaps::label(c.half, c.map), c.label);
    EXPECT_EQ(PresetMaps::navigationIndex(c.half, c.map), c.navigation);
}

INSTANTIATE_TEST_SUITE_P(
    HalvesZeroToTwo, PresetMapFields,
    ::testing::Values(MapCase{0, 0, 0, 1, "Map 1", 0}, MapCase{0, 1, 1, 2, "Map 2", 1},
                      MapCase{0, 2, 2, 3, "Map 3", 2}, MapCase{0, 3, 3, 4, "Map 4", 3},
                      MapCase{0, 4, 4, 5, "Map 5", 4}, MapCase{0, 5, 5, 6, "Map 6", 5},
                      MapCase{0, 6, 6, 7, "Map 7", 6}, MapCase{0, 7, 7, 8, "Map 8", 7},
                      MapCase{1, 0, 8, 9, "Map 9", 8}, MapCase{1, 1, 9, 10, "Map A", 9},
                      MapCase{1, 2, 10, 11, "Map B", 10}, MapCase{1, 3, 11, 12, "Map C", 11},
                      MapCase{1, 4, 12, 13, "Map D", 12}, MapCase{1, 5, 13, 14, "Map E", 13},
                      MapCase{1, 6, 14, 15, "Map F", 14}, MapCase{1, 7, 15, 16, "Map G", 15},
                      MapCase{2, 0, std::nullopt, 19, "Map 12", std::nullopt},
                      MapCase{2, 1, std::nullopt, 20, "Map 13", std::nullopt},
                      MapCase{2, 2, std::nullopt, 21, "Map 14", std::nullopt},
                      MapCase{2, 3, std::nullopt, 22, "Map 15", std::nullopt},
                      MapCase{2, 4, std::nullopt, 23, "Map 16", std::nullopt},
                      MapCase{2, 5, std::nullopt, 24, "Map 17", std::nullopt},
                      MapCase{2, 6, std::nullopt, 25, "Map 18", std::nullopt},
                      MapCase{2, 7, std::nullopt, 26, "Map 19", std::nullopt},
                      // Fields only a file or the instrument can hold.
                      MapCase{0, 8, 8, 9, "Map 9", 8}, MapCase{1, 200, 208, 209, "Map C5", std::nullopt},
                      MapCase{25, 5, std::nullopt, 0, "Map 0", std::nullopt},
                      MapCase{255, 255, std::nullopt, 244, "Map E6", std::nullopt}));

TEST(PresetMapChoice, StoresOnlyPositionsOfTheSixteenMaps)
{
    PresetRecord record = PresetRecord::defaults();
    // Position 9 is split as half 9 / 8 = 1 and map 9 % 8 = 1. Position 7 gives half 0, map 7.
    EXPECT_TRUE(storeMapChoice(record, LEFT, 9)); // "Map A"
    EXPECT_EQ(record.left_map_half, 1);
    EXPECT_EQ(record.left_map, 1);
    EXPECT_TRUE(storeMapChoice(record, RIGHT, 7)); // "Map 8"
    EXPECT_EQ(record.right_map_half, 0);
    EXPECT_EQ(record.right_map, 7);
    // Positions outside 0 to 15 return false and leave both fields as they were.
    for (int position : {-1, 16, 255}) {
        EXPECT_FALSE(storeMapChoice(record, LEFT, position)) << position;
        EXPECT_EQ(record.left_map_half, 1) << position;
        EXPECT_EQ(record.left_map, 1) << position;
    }
    EXPECT_EQ(mapChoiceEntries().size(), 16u);
    EXPECT_EQ(mapChoiceEntries()[9], "Map A");
    EXPECT_EQ(mapChoiceEntries()[15], "Map G");
}

TEST(PresetMapSounds, PressTheSoundsOfTheMapThatHoldASample)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    // A reference to the image's array of 16 sounds, so the edits below act on the image itself.
    SoundRecord(&sounds)[16] = image.m_sound_ast;
    // Map 2 of the second half (map "A"): sounds 9, 11 and 14 are in it, 11 without a sample.
    for (unsigned s : {8u, 10u, 13u})
        sounds[s].transposeMap(1) = 0;
    // Sound 10 is not given a sample. In the expected result for map "A", its button stays up even
    // though it is in the map.
    for (unsigned s : {8u, 13u, 3u})
        sounds[s].sample_status = SoundRecord::kHasSample;
    sounds[3].transposeMap(1) = 0; // the first half's map 2: not map "A"

    // For half 1, button i stands for sound 8 + i. So sounds 8 and 13 press buttons 0 and 5.
    const PresetMaps::SoundButtons second = PresetMaps::soundButtons(sounds, 1, 1);
    EXPECT_TRUE(second.secondHalf);
    ASSERT_TRUE(second.pressed);
    EXPECT_EQ(*second.pressed, (std::array<bool, 8>{true, false, false, false, false, true, false, false}));

    // For half 0, button i stands for sound i. Sound 3 shares the transposeMap(1) setting but is
    // pressed only here.
    const PresetMaps::SoundButtons first = PresetMaps::soundButtons(sounds, 0, 1);
    EXPECT_FALSE(first.secondHalf);
    ASSERT_TRUE(first.pressed);
    EXPECT_EQ(*first.pressed, (std::array<bool, 8>{false, false, false, true, false, false, false, false}));

    // Map numbers that name no map leave the buttons as they are.
    for (auto [half, map] : {std::pair{2, 0}, std::pair{25, 5}}) {
        const PresetMaps::SoundButtons none = PresetMaps::soundButtons(sounds, half, map);
        EXPECT_FALSE(none.pressed) << half << "/" << map;
    }
}

TEST(MyItoa, WritesAnyRadixFrom2To36)
{
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // Radix 1, 37 and 0 give an empty string. The most negative int must print in full without
    // overflowing when its sign is removed.
    const Case cases[] = {{16, 17, "G"},       {9, 17, "9"},   {10, 17, "A"},      {19, 17, "12"}, {-5, 10, "-5"},
                          {0, 10, "0"},        {255, 16, "FF"}, {35, 36, "Z"},     {5, 2, "101"},  {7, 1, ""},
                          {7, 37, ""},         {-7, 0, ""},     {-2147483647 - 1, 10, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_EQ(my_itoa(c.value, c.radix), c.text) << c.value << " radix " << c.radix;
}

// ---- Record -> controls ------------------------------------------------------------------

TEST(PresetControlsShow, ValuesTheControlsCannotShowSelectNothingOrStopAtTheEnd)
{
    PresetRecord r = PresetRecord::defaults();
    // Each value set here is outside its choice's entries. Most give kNoSelection. MIDI_MODE 8
    // instead stops at the last entry, "Mode 4.".
    r.target_vca = 5;
    r.arp_octaves = 0;
    r.keyboard_mode = 9;
    r.midi_mode = 8;
    r.left_channel = 16;
    // The low nibble 5 selects no mode, yet bit 4 (0x10) still turns the arpeggiator box on.
    r.arp_mode = 0x15; // mode index 5 has no entry
    // Bit 5 (0x20) turns stacking on, and the low bits 3 select voices "8".
    r.stacking = 0x23;
    EXPECT_EQ(choiceSelection(r, TARGET_VCA), kNoSelection);
    EXPECT_EQ(choiceSelection(r, ARP_OCTAVES), kNoSelection);
    EXPECT_EQ(choiceSelection(r, KEYBOARD_MODE), kNoSelection);
    EXPECT_EQ(shown(r, MIDI_MODE), "Mode 4.");
    EXPECT_EQ(choiceSelection(r, LEFT_CHANNEL), kNoSelection);
    EXPECT_EQ(choiceSelection(r, ARP_MODE), kNoSelection);
    EXPECT_TRUE(checked(r, ARP_ENABLE));
    EXPECT_EQ(shown(r, VOICES), "8");
    EXPECT_TRUE(checked(r, STACKING_ENABLE));

    struct SliderCase {
        Slider_te slider;
        std::size_t byte;
        unsigned char stored;
        int shown;
    };
    // Sliders clamp to their range. LFO_VELOCITY shows stored - 128, so 1 gives -127 and 0 is
    // clamped to -127. KEYBOARD_TRANSPOSE reads a signed byte, so 0xF4 gives -12 and 0x80 (-128)
    // is clamped to -12. PITCHWHEEL_RANGE 9 stops at 4, and ARP_RATE 250 stops at 199.
    const SliderCase sliders[] = {
        {LFO_VELOCITY, 6, 1, -127},          {LFO_VELOCITY, 6, 255, 127},        {LFO_VELOCITY, 6, 0, -127},
        {KEYBOARD_TRANSPOSE, 12, 0xF4, -12}, {KEYBOARD_TRANSPOSE, 12, 0x0C, 12}, {KEYBOARD_TRANSPOSE, 12, 0x80, -12},
        {PITCHWHEEL_RANGE, 26, 9, 4},        {ARP_RATE, 21, 250, 199},           {STACK_DETUNE, 17, 63, 63},
        {LFO_FREQ, 4, 255, 255},
    };
    for (const SliderCase& c : sliders) {
        PresetRecord s = PresetRecord::defaults();
        s[c.byte] = c.stored;
        EXPECT_EQ(sliderValue(s, c.slider), c.shown) << int(c.slider) << " " << int(c.stored);
    }
}

// ---- Controls -> record ------------------------------------------------------------------

TEST(PresetControlsStore, CheckBoxesRewriteTheirBitsAndKeepTheIndexBits)
{
    struct Case {
        const char* name;
        Check_te box;
        bool on;
        unsigned char stacking;
        unsigned char arpMode;
        unsigned char flags;
        unsigned char wantStacking;
        unsigned char wantArpMode;
        unsigned char wantFlags;
    };
    // Starting from flags 0x77: RX Pressure is bit 3 (0x7F), TX Pressure is bit 7 (0xF7), and RX
    // Mod Wheel is bit 0 (0x76). The stacking box is bit 0x20 and the arp box is 0x10. Writing
    // either clears the stray high bits, for example 0xC1 on gives 0x21 and 0xF3 off gives 0x03,
    // while the low index bits are kept.
    const Case cases[] = {
        {"RX Pressure on", RX_PRESSURE, true, 0, 0, 0x77, 0, 0, 0x7F},
        {"TX Pressure on", TX_PRESSURE, true, 0, 0, 0x77, 0, 0, 0xF7},
        {"RX Mod Wheel off", RX_MOD_WHEEL, false, 0, 0, 0x77, 0, 0, 0x76},
        {"Stacking enable off", STACKING_ENABLE, false, 0x22, 0, 0x77, 0x02, 0, 0x77},
        {"Stacking enable on clears stray bits", STACKING_ENABLE, true, 0xC1, 0, 0x77, 0x21, 0, 0x77},
        {"Arp enable on", ARP_ENABLE, true, 0, 0x04, 0x77, 0, 0x14, 0x77},
        {"Arp enable off clears stray bits", ARP_ENABLE, false, 0, 0xF3, 0x77, 0, 0x03, 0x77},
    };
    for (const Case& c : cases) {
        PresetRecord r = PresetRecord::defaults();
        r.stacking = c.stacking;
        r.arp_mode = c.arpMode;
        r.midi_flags = c.flags;
        CheckStates states = statesShowing(r);
        states[c.box] = c.on;
        storeChecks(r, states);
        EXPECT_EQ(r.stacking, c.wantStacking) << c.name;
        EXPECT_EQ(r.arp_mode, c.wantArpMode) << c.name;
        EXPECT_EQ(r.midi_flags, c.wantFlags) << c.name;
    }
    PresetRecord r = PresetRecord::defaults();
    CheckStates states = statesShowing(r);
    states[DYNAMIC_ALLOCATION] = true;
    // DYNAMIC_ALLOCATION is stored as a whole byte of 1, not as a flag bit.
    storeChecks(r, states);
    EXPECT_EQ(r.dynamic_allocation, 1);
}

TEST(PresetControlsStore, ChoicesRewriteTheirFieldsAndLeaveUnshownValuesAlone)
{
    struct Case {
        const char* name;
        Choice_te choice;
        int position;
        unsigned char PresetRecord::*field;
        unsigned char want;
    };
    // A position maps to its stored value. ARP_OCTAVES position 2 stores 3, and RIGHT_CHANNEL
    // position 15 stores 15. VOICES and ARP_MODE keep the enable bit that was passed in, giving
    // 0x23 and 0x14.
    const Case cases[] = {
        {"voices 8 with the box on", VOICES, 3, &PresetRecord::stacking, 0x23},
        {"octaves 3", ARP_OCTAVES, 2, &PresetRecord::arp_octaves, 3},
        {"arp mode Random with the box on", ARP_MODE, 4, &PresetRecord::arp_mode, 0x14},
        {"repeats Random", ARP_REPEATS, 6, &PresetRecord::arp_repeats, 6},
        {"right channel 16", RIGHT_CHANNEL, 15, &PresetRecord::right_channel, 15},
        {"Mode 3.B", MIDI_MODE, 7, &PresetRecord::midi_mode, 7},
        {"Layer", KEYBOARD_MODE, 4, &PresetRecord::keyboard_mode, 4},
        {"VCF Inverse LFO", TARGET_VCF, 2, &PresetRecord::target_vcf, 2},
        {"Extend", ARP_LATCH, 2, &PresetRecord::arp_latch, 2},
        {"Above Split", ARP_SPLIT_TYPE, 2, &PresetRecord::arp_split_type, 2},
    };
    for (const Case& c : cases) {
        PresetRecord r = PresetRecord::defaults();
        r.stacking = 0x21; // voices "2", stacking on
        r.arp_mode = 0x11; // "Up", arpeggiator on
        // Values the instrument may send that no entry shows.
        r.target_vca = 5;
        r.arp_octaves = 0;
        ChoicePositions positions = positionsShowing(r);
        positions[c.choice] = c.position;
        // The enable states are passed in separately because storeChoices writes stacking and
        // arp_mode, which also hold those bits.
        storeChoices(r, positions, checked(r, STACKING_ENABLE), checked(r, ARP_ENABLE));
        EXPECT_EQ(r.*c.field, c.want) << c.name;
        // target_vca 5 and arp_octaves 0 show kNoSelection, and a choice with no selection leaves
        // its field alone.
        EXPECT_EQ(r.target_vca, 5) << c.name;
        if (c.choice != ARP_OCTAVES) {
            EXPECT_EQ(r.arp_octaves, 0) << c.name;
        }
    }
}

TEST(PresetControlsStore, ChoicesClearTheStrayBitsOfStackingAndArpMode)
{
    PresetRecord r = PresetRecord::defaults();
    r.stacking = 0xC2;
    r.arp_mode = 0xE3;
    // Passing false for stacking clears 0x20 along with the stray bits, so 0xC2 gives 0x02.
    // Passing true for arp sets 0x10, so 0xE3 gives 0x13.
    storeChoices(r, positionsShowing(r), false, true);
    EXPECT_EQ(r.stacking, 0x02);
    EXPECT_EQ(r.arp_mode, 0x13);
}

TEST(PresetControlsStore, SlidersWriteTheirBytes)
{
    struct Case {
        Slider_te slider;
        int value;
        std::size_t byte;
        unsigned char want;
    };
    const Case cases[] = {
        {LFO_VELOCITY, -127, 6, 1},      {LFO_VELOCITY, 127, 6, 255},      {LFO_VELOCITY, 0, 6, 128},
        {KEYBOARD_TRANSPOSE, -12, 12, 0xF4}, {KEYBOARD_TRANSPOSE, 12, 12, 12}, {LFO_FREQ, 255, 4, 255},
        {LFO_INIT_AMOUNT, 17, 5, 17},    {VELOCITY_SWITCH_THRESHOLD, 127, 14, 127},
        {STACK_DELAY, 99, 16, 99},       {STACK_DETUNE, 63, 17, 63},       {ARP_RATE, 199, 21, 199},
        {PITCHWHEEL_RANGE, 4, 26, 4},
    };
    for (const Case& c : cases) {
        PresetRecord r = PresetRecord::defaults();
        const PresetRecord before = r;
        storeSlider(r, c.slider, c.value);
        EXPECT_EQ(r[c.byte], c.want) << int(c.slider) << " " << c.value;
        for (std::size_t b = 0; b < PresetRecord::kSize; ++b) {
            if (b != c.byte) {
                ASSERT_EQ(r[b], before[b]) << "byte " << b;
            }
        }
        EXPECT_EQ(sliderValue(r, c.slider), c.value);
    }
}

TEST(PresetControlsStore, SplitPointsTakeNoteNamesOfOctavesMinus2To8)
{
    struct Case {
        const char* text;
        bool stored;
        unsigned char note;
    };
    // The note is (octave + 2) * 12 + semitone. For example, g#2 is 4 * 12 + 8 = 56 and B8 is 10 *
    // 12 + 11 = 131. Octaves outside -2 to 8, "H", a missing octave, empty text and trailing
    // characters are all refused.
    const Case cases[] = {{"g#2", true, 56}, {"C8", true, 120}, {"c-2", true, 0},  {"B8", true, 131},
                          {"H2", false, 0},  {"C", false, 0},   {"C9", false, 0},  {"C-3", false, 0},
                          {"", false, 0},    {"C#3x", false, 0}};
    for (const Case& c : cases) {
        // 77 is a value no case expects, so a refused name shows up as an untouched field.
        unsigned char field = 77;
        EXPECT_EQ(storeNote(field, c.text), c.stored) << c.text;
        EXPECT_EQ(field, c.stored ? c.note : 77) << c.text;
    }
    // What the field shows is read back to the same note, low split points included.
    for (unsigned note = 0; note <= 131; ++note) {
        // Every note 0 to 131 that noteText shows must parse back to itself, including the
        // negative octaves.
        unsigned char field = 200;
        ASSERT_TRUE(storeNote(field, noteText(static_cast<unsigned char>(note)))) << note;
        EXPECT_EQ(field, note);
    }
}

// ---- Map buttons and the end of an edit -------------------------------------------------

TEST(PresetMapButtons, FollowTheKeyboardMode)
{
    // Keyboard mode 2 shows only the right map button and mode 3 only the left. Modes 9 and above
    // keep the buttons as they were.
    const MapButtons_te expected[] = {BOTH_MAPS, BOTH_MAPS,      RIGHT_MAP_ONLY, LEFT_MAP_ONLY, BOTH_MAPS,
                                      BOTH_MAPS, BOTH_MAPS,      BOTH_MAPS,      BOTH_MAPS};
    for (unsigned char mode = 0; mode < 9; ++mode)
        EXPECT_EQ(mapButtonsFor(mode), expected[mode]) << int(mode);
    for (unsigned char mode : {9, 10, 255})
        EXPECT_EQ(mapButtonsFor(mode), MAP_BUTTONS_UNCHANGED) << int(mode);
}

TEST(PresetEditSteps, SlidersRefreshThePageChoicesAndOthersTheWindow)
{
    using Steps = std::vector<EditStep_te>;
    // Slider and choice edits send before refreshing. Slider edits refresh only the page. Check
    // box, map choice and split point edits refresh the window before sending.
    EXPECT_EQ(stepsAfter(SLIDER_EDIT), (Steps{ENCODE, SEND_ONLINE, REFRESH_PAGE}));
    EXPECT_EQ(stepsAfter(CHOICE_EDIT), (Steps{ENCODE, SEND_ONLINE, REFRESH_WINDOW}));
    for (EditKind_te edit : {CHECK_BOX_EDIT, MAP_CHOICE_EDIT, SPLIT_POINT_EDIT})
        EXPECT_EQ(stepsAfter(edit), (Steps{ENCODE, REFRESH_WINDOW, SEND_ONLINE})) << int(edit);
}

} // namespace
