// The key mapping rules on a bare sound record: what a left and a right click on the
// sound page's keyboard store, and which labels the keyboard shows.
#include "core/image/paramrecords.h"
#include "sound/keymapping.h"
#include "support/changedbytes.h"

#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Used by the left-click, right-click and label cases; with it nothing is stored and only the root
// label is shown.
constexpr int kNoSelection = -1;

// A used sound at root 60, in maps 1 and 3 of its half, with distinct high keys.
SoundRecord mappedRecord()
{
    // Map 1 holds offset 0, so its origin is the root 60; map 3 holds offset 5, so its origin is
    // 65. The label cases show that map 2 is not in the map.
    SoundRecord r = SoundRecord::defaults();
    r.root_key = 60;
    r.transposeMap(0) = 0;
    r.transposeMap(2) = 5;
    // High keys 70..77, one per map, so a label tells which map it belongs to, e.g. map 3 shows at
    // 72.
    for (unsigned map = 0; map < 8; ++map)
        r.hiKeyMap(map) = static_cast<unsigned char>(70 + map);
    r.sample_rate = SoundRecord::kRate31250;
    return r;
}

struct LeftClickCase {
    const char* name;
    // 0 edits the root key, 1..8 a map of the half; kNoSelection and 9 store nothing.
    int selection;
    unsigned char rootKey;
    unsigned char transposeBefore; // of the selected map
    unsigned char key;
    unsigned char expectedRoot;
    unsigned char expectedTranspose;
};

class LeftClick : public ::testing::TestWithParam<LeftClickCase>
{
};

TEST_P(LeftClick, StoresTheRootKeyOrTheSelectedMapsOrigin)
{
    const LeftClickCase& c = GetParam();
    SoundRecord r = mappedRecord();
    r.root_key = c.rootKey;
    // Selections of 1 and up pick map selection - 1; below 1 the test watches map index 1 as a
    // bystander that must keep its byte.
    const unsigned map = c.selection >= 1 ? unsigned(c.selection - 1) : 1;
    r.transposeMap(map) = c.transposeBefore;
    // The copy lets changedBytes list every byte the click touched.
    const SoundRecord before = r;

    KeyMapping::setTransposeOrigin(r, c.selection, c.key);

    EXPECT_EQ(int(r.root_key), int(c.expectedRoot));
    // After this, the changed bytes may only be byte 46 or the selected map's transpose byte.
    EXPECT_EQ(int(r.transposeMap(map)), int(c.expectedTranspose));
    // Nothing else moves: no high key, no other map, no other byte.
    for (int byte : changedBytes(before, r))
        EXPECT_TRUE(byte == 46 || byte == int(SoundRecord::kTransposeMap1 + map)) << "byte " << byte;
}

// Offsets are key minus root, mod 256: key 48 on root 60 gives -12, stored as 244; key 67 gives 7.
// Map 3's origin is 60 + 5 = 65, so clicking 65 takes the sound out (88), and a click on 65 from
// 88 stores 5 again. Key 50 gives -10, stored as 246. On map 8, root 36, key 96 gives 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftClick,
    ::testing::Values(
        LeftClickCase{"root_key_mode_moves_the_root_only", 0, 60, 5, 72, 72, 5},
        LeftClickCase{"key_below_the_root_gives_a_negative_offset", 2, 60, 88, 48, 60, 244},
        LeftClickCase{"key_above_the_root", 2, 60, 88, 67, 60, 7},
        LeftClickCase{"click_on_the_origin_leaves_the_map", 3, 60, 5, 65, 60, 88},
        LeftClickCase{"second_click_on_that_key_comes_back", 3, 60, 88, 65, 60, 5},
        LeftClickCase{"moving_the_origin_keeps_the_sound_in_the_map", 3, 60, 5, 50, 60, 246},
        LeftClickCase{"last_map_of_the_half", 8, 36, 88, 96, 36, 60},
        LeftClickCase{"no_selection_stores_nothing", kNoSelection, 60, 5, 72, 60, 5},
        LeftClickCase{"selection_past_the_maps_stores_nothing", 9, 60, 5, 72, 60, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Each listed root puts a keyboard key 88 away mod 256: root 8 gives 96, root 204 gives 292 & 0xFF
// = 36, root 255 gives 87.
TEST(KeyMappingLeftClick, AnOffsetOf88CannotBeStoredAndTakesTheSoundOutOfTheMap)
{
    // Roots 0..8 and 204..255 put the key 88 semitones (mod 256) away on the keyboard.
    std::vector<int> roots;
    for (int root = 0; root <= 8; ++root)
        roots.push_back(root);
    for (int root = 204; root <= 255; ++root)
        roots.push_back(root);
    for (int root : roots) {
        const auto key = static_cast<unsigned char>((root + 88) & 0xFF);
        ASSERT_GE(key, 36) << root;
        ASSERT_LE(key, 96) << root;
        // The result must be the same whether the map held an offset or was already out of the
        // map.
        for (unsigned char before : {static_cast<unsigned char>(5), SoundRecord::kNotInMap}) {
            SoundRecord r = mappedRecord();
            r.root_key = static_cast<unsigned char>(root);
            r.transposeMap(4) = before;
            // Selection 5 edits map index 4.
            KeyMapping::setTransposeOrigin(r, 5, key);
            EXPECT_EQ(r.transposeMap(4), SoundRecord::kNotInMap) << "root " << root << " from " << int(before);
        }
    }
}

struct RightClickCase {
    const char* name;
    int selection;
    // The cases show 0xFF allows 24 semitones above the origin, 0x00 allows 12, and 0x01 or any
    // other byte allows 7.
    unsigned char rateByte;
    unsigned char rootKey;
    unsigned char transpose; // of the selected map
    unsigned char key;
    unsigned char expectedHighKey;
};

class RightClick : public ::testing::TestWithParam<RightClickCase>
{
};

TEST_P(RightClick, StoresTheHighKeyNoHigherThanTheRateAllows)
{
    const RightClickCase& c = GetParam();
    SoundRecord r = mappedRecord();
    r.sample_rate = c.rateByte;
    r.root_key = c.rootKey;
    // Every case here has a selection of 1..8.
    const unsigned map = unsigned(c.selection - 1);
    r.transposeMap(map) = c.transpose;
    const SoundRecord before = r;

    KeyMapping::setHighKey(r, c.selection, c.key);

    EXPECT_EQ(int(r.hiKeyMap(map)), int(c.expectedHighKey));
    EXPECT_EQ(r.transposeMap(map), c.transpose) << "a right click never changes the map's origin";
    // The high key byte of the selected map is the only byte that may change.
    for (int byte : changedBytes(before, r))
        EXPECT_EQ(byte, int(SoundRecord::kHiKeyMap1 + map));
}

// The origin is the root plus the map's offset. Map 2 at root 60 with 244 (-12) has origin 48, so
// at 0x00 the ceiling is 60 and key 70 is stored as 60. Map 4 holds 88, so the ceiling is root 50
// + 12 = 62. At origin 250 the ceiling 274 is above every key, so 96 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RightClick,
    ::testing::Values(
        // Origin 60 (root 60, offset 0): the ceiling is 24, 12 or 7 semitones above it.
        RightClickCase{"rate_15625_keeps_a_key_at_the_ceiling", 1, 0xFF, 60, 0, 84, 84},
        RightClickCase{"rate_15625_ceiling", 1, 0xFF, 60, 0, 90, 84},
        RightClickCase{"rate_31250_ceiling", 1, 0x00, 60, 0, 90, 72},
        RightClickCase{"rate_41667_ceiling", 1, 0x01, 60, 0, 90, 67},
        RightClickCase{"any_other_rate_byte_counts_as_41667", 1, 0x07, 60, 0, 90, 67},
        RightClickCase{"a_key_below_the_origin_is_stored_as_clicked", 1, 0xFF, 60, 0, 40, 40},
        // Origin 48 from a negative offset; the ceiling counts from there.
        RightClickCase{"negative_offset_origin", 2, 0x00, 60, 244, 70, 60},
        // Not in the map: the ceiling counts from the root key.
        RightClickCase{"map_the_sound_is_not_in_counts_from_the_root", 4, 0x00, 50, 88, 90, 62},
        // The ceiling is compared without wrap-around: origin 250 + 24 lets every key through.
        RightClickCase{"no_wrap_above_255", 1, 0xFF, 250, 0, 96, 96}),
    [](const auto& info) { return std::string(info.param.name); });

// Root-key mode, no selection and a selection past the maps must leave every byte of the record as
// it was.
TEST(KeyMappingRightClick, RootKeyModeAndNoSelectionStoreNothing)
{
    for (int selection : {0, kNoSelection, 9}) {
        SoundRecord r = mappedRecord();
        const SoundRecord before = r;
        KeyMapping::setHighKey(r, selection, 90);
        EXPECT_TRUE(changedBytes(before, r).empty()) << selection;
    }
}

// Renders each label as "note:text " with "-" for empty text, and checks that every label is pure
// red.
std::string describe(const std::vector<KeyMapping::Label>& labels)
{
    std::ostringstream out;
    for (const KeyMapping::Label& l : labels) {
        out << int(l.note) << ":" << (l.text.empty() ? "-" : l.text) << " ";
        EXPECT_EQ(int(l.colour.red), 255);
        EXPECT_EQ(int(l.colour.green), 0);
        EXPECT_EQ(int(l.colour.blue), 0);
    }
    return out.str();
}

// In the root view each map the sound is in labels that map's high key with its name: 1 and 3 in
// the lower half, 9 and B in the upper. A map view shows R, then H at the selected map's high key,
// then O at its origin only if the sound is in that map.
TEST(KeyMappingLabels, TriplesForEachModeAndHalf)
{
    SoundRecord r = mappedRecord(); // root 60, maps 1 (offset 0) and 3 (offset 5), high keys 70..77
    struct Case {
        const char* name;
        unsigned char sound;
        int selection;
        const char* expected;
    };
    const Case cases[] = {
        {"root_view_lower_half", 2, 0, "60:R 70:1 71:- 72:3 73:- 74:- 75:- 76:- 77:- "},
        {"root_view_upper_half", 11, 0, "60:R 70:9 71:- 72:B 73:- 74:- 75:- 76:- 77:- "},
        {"map_view_in_the_map", 2, 3, "60:R 72:H 65:O "},
        {"map_view_origin_on_the_root", 2, 1, "60:R 70:H 60:O "},
        {"map_view_not_in_the_map", 2, 2, "60:R 71:H "},
        {"no_selection", 2, kNoSelection, "60:R "},
        {"selection_past_the_maps", 2, 9, "60:R "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(KeyMapping::labels(r, c.sound, c.selection)), c.expected) << c.name;
}

// Root 20 plus offset 230 gives origin 250, with no wrap, and both 250 and high key 120 lie beyond
// the keyboard's 36..96 yet are listed.
TEST(KeyMappingLabels, NotesOutsideTheKeyboardAreStillListed)
{
    SoundRecord r = mappedRecord();
    r.root_key = 20;
    r.transposeMap(0) = 230; // origin 250
    r.hiKeyMap(0) = 120;
    EXPECT_EQ(describe(KeyMapping::labels(r, 0, 1)), "20:R 120:H 250:O ");
}

// Sounds 0 and 7 give the lower half's items and 8 and 15 the upper half's. Maps 9..16 are named 9
// and A..G.
TEST(KeyMappingEditItems, NineItemsPerHalf)
{
    const std::vector<std::string> lower = KeyMapping::editItems(7);
    const std::vector<std::string> upper = KeyMapping::editItems(8);
    ASSERT_EQ(lower.size(), 9u);
    ASSERT_EQ(upper.size(), 9u);
    const char* upperMaps[] = {"9", "A", "B", "C", "D", "E", "F", "G"};
    EXPECT_EQ(lower[0], "Root Key");
    EXPECT_EQ(upper[0], "Root Key");
    for (unsigned k = 0; k < 8; ++k) {
        EXPECT_EQ(lower[k + 1], "Key mapping in Map " + std::to_string(k + 1));
        EXPECT_EQ(upper[k + 1], std::string("Key mapping in Map ") + upperMaps[k]);
    }
    EXPECT_EQ(KeyMapping::editItems(0), lower);
    EXPECT_EQ(KeyMapping::editItems(15), upper);
}

} // namespace
