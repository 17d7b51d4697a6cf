// Where the sounds of a map play on the keyboard: the map's list of (high key, sound),
// the shared walk that turns it into key spans, the lookup of a clicked key and the
// darker shade of a sound's colour on black keys.
#include "core/base/keyranges.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One sound placed in the map under test: its index, the high key stored in that map's slot, and
// whether its sample status marks a sample.
struct Placement {
    unsigned sound;
    uint8_t highKey;
    bool withSample;
};

// One span as the walk reports it. The cases show that labelKey is the high key capped at 96.
struct Span {
    unsigned sound, first, last, label;
    bool operator==(const Span& o) const
    {
        return std::tie(sound, first, last, label) == std::tie(o.sound, o.first, o.last, o.label);
    }
};

// Lets gtest print spans readably when two vectors of them differ.
std::ostream& operator<<(std::ostream& out, const Span& s)
{
    return out << "{sound " << s.sound << ", " << s.first << ".." << s.last << ", label on " << s.label << "}";
}

struct RangeCase {
    const char* name;
    unsigned map;
    std::vector<Placement> placed; // transpose 0 in the map; every other sound has 88
    std::vector<Span> spans;
};

// Spans come out in rising high-key order. Each starts one above the previous high key, or at 0
// for the first, and ends at its own high key. For example, sound 2 at 48 and sound 0 at 72 give
// 0..48 and 49..72.
const RangeCase kRangeCases[] = {
    {"every transpose 88: plain keys", 0, {}, {}},
    {"sound 4 up to 60", 0, {{3, 60, true}}, {{3, 0, 60, 60}}},
    {"only the high keys decide the order", 0, {{2, 48, true}, {0, 72, true}}, {{2, 0, 48, 48}, {0, 49, 72, 72}}},
    {"equal high keys: the lower sound covers, both labelled", 0, {{4, 60, true}, {1, 60, true}},
     {{1, 0, 60, 60}, {4, 61, 60, 60}}},
    {"a high key above the keyboard: labelled on 96, later sounds only there", 0,
     {{0, 100, true}, {1, 120, true}}, {{0, 0, 100, 96}, {1, 97, 120, 96}}},
    {"a high key below the keyboard: the next sound starts at 31", 0, {{5, 30, true}, {6, 50, true}},
     {{5, 0, 30, 30}, {6, 31, 50, 50}}},
    {"a sound with an empty slot still plays", 0, {{7, 64, false}}, {{7, 0, 64, 64}}},
    {"map A reads slot 2 of sounds 9..16", 9, {{8, 40, true}, {15, 90, true}}, {{8, 0, 40, 40}, {15, 41, 90, 90}}},
    {"a high key of 255 ends the range at 255", 0, {{0, 255, true}, {1, 60, true}},
     {{1, 0, 60, 60}, {0, 61, 255, 96}}},
};

class MapKeyboardRanges : public ::testing::TestWithParam<RangeCase>
{
};

// With equal high keys of 60, the lower sound index comes first and the other gets the empty span
// 61..60, still labelled on 60. A high key of 255 sorts last, and its span 61..255 is labelled on
// 96.
TEST_P(MapKeyboardRanges, WalkTheSoundsOfTheMapByHighKey)
{
    const RangeCase& c = GetParam();
    Ziduz2000 image(nullptr, nullptr, nullptr);
    for (const Placement& p : c.placed) {
        SoundRecord& s = image.m_sound_ast[p.sound];
        // Transpose 0 puts the sound into this map's slot. The other sounds keep transpose 88 and
        // are left out, as the first case, with no spans, shows.
        s.transposeMap(MapScaling::slotInHalf(c.map)) = 0;
        s.hiKeyMap(MapScaling::slotInHalf(c.map)) = p.highKey;
        s.sample_status = p.withSample ? SoundRecord::kHasSample : 0;
    }
    // Bytes of another slot never count.
    image.m_sound_ast[2].hiKeyMap(MapScaling::slotInHalf(c.map) + 1) = 10;
    image.m_sound_ast[2].transposeMap(MapScaling::slotInHalf(c.map) + 1) = 0;

    std::vector<Span> spans;
    // keyboardRanges collects (high key, sound) entries for the map, and walk turns them into
    // spans. Only the four fields compared here are kept.
    for (const KeyRanges::SoundSpan& s : KeyRanges::walk(MapScaling::keyboardRanges(image, c.map)))
        spans.push_back({s.sound, s.first, s.last, s.labelKey});
    EXPECT_EQ(spans, c.spans);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapKeyboardRanges, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) {
                             std::string name;
                             // Parameterised test names may hold only letters, digits and
                             // underscores, so every other character of the case name becomes '_'.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(KeyRangeWalk, AStartKeyOfItsOwnAndTheLookupOfAKey)
{
    // The preset keyboard starts a second list at its split point.
    const auto spans = KeyRanges::walk({{40, 3}, {70, 1}}, 60);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_TRUE(spans[0].empty()) << "a high key below the start key covers nothing";
    EXPECT_EQ(spans[1].first, 41u);

    // The spans here are 0..48 for sound 2, 49..60 for sound 4, the empty 61..60 for sound 5 and
    // 61..72 for sound 0.
    const auto map = KeyRanges::walk({{48, 2}, {60, 4}, {60, 5}, {72, 0}});
    const struct {
        unsigned key;
        std::vector<uint8_t> sounds;
    } clicks[] = {{36, {2}}, {48, {2}}, {49, {4}}, {60, {4}}, {61, {0}}, {72, {0}}, {73, {}}, {96, {}}};
    // A click returns the sounds whose spans hold the key, so sound 5's empty span never matches.
    // Keys above the last high key, 73 and 96, return no sound.
    for (const auto& click : clicks)
        EXPECT_EQ(KeyRanges::soundsAt(map, click.key), click.sounds) << "key " << click.key;
}

TEST(KeyRangeColours, BlackKeysAreFiftyDarkerPerChannelButNotBelowZero)
{
    const struct {
        SoundColour in, out;
    } cases[] = {
        {{255, 0, 0}, {205, 0, 0}},
        {{128, 128, 128}, {78, 78, 78}},
        {{155, 155, 255}, {105, 105, 205}},
        {{49, 50, 51}, {0, 0, 1}},
    };
    // Each channel loses 50 and stops at 0. So 49 and 50 both give 0, and 51 gives 1.
    for (const auto& c : cases) {
        const SoundColour d = KeyRanges::darkenedForBlackKey(c.in);
        EXPECT_EQ(std::make_tuple(d.red, d.green, d.blue), std::make_tuple(c.out.red, c.out.green, c.out.blue));
    }
    // Sound 3's colour is used as it is on white keys and darkened on black ones: 155 - 50 = 105
    // and 255 - 50 = 205.
    const SoundColour white = KeyRanges::colourOnKey(3, false), black = KeyRanges::colourOnKey(3, true);
    EXPECT_EQ(std::make_tuple(white.red, white.green, white.blue), std::make_tuple(155, 155, 255));
    EXPECT_EQ(std::make_tuple(black.red, black.green, black.blue), std::make_tuple(105, 105, 205));
}

} // namespace
