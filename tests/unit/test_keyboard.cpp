/*
 * Checks the on-screen keyboard's helpers without a window. KeyboardGeometry turns a control size
 * into key sizes, painted rectangles, label anchors and a hit list of ClickAreas. The keygesture
 * functions search that list to map a point to a KeyState of note and velocity, and turn presses,
 * drags and releases into ordered Hook calls. KeyboardLabels sorts NoteText lists and places them
 * on keys, using a text measurer passed in by the caller. Most cases use kPageKeyboard, whose keys
 * run from note 36 to 96, so expected coordinates are multiples of the white key width plus fixed
 * offsets.
 */
#include "controls/keyboardgeometry.h"
#include "controls/keyboardgesture.h"
#include "controls/keyboardlabels.h"
#include "controls/notetext.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using keygesture::Hook;
using keygesture::HookCall;
using keygesture::KeyState;

namespace {
// 970 by 100 gives white keys 27 wide, and black keys 18 wide and 50 high. 36 white keys span 36 ×
// 27 = 972 pixels, so the last key overhangs the right edge by 2.
const wxSize kPageKeyboard(970, 100);
}

TEST(KeyboardGeometry, KeySizesFollowTheControlSize)
{
    // Each row gives the derived sizes for one control size, and the white key height is checked
    // apart as the control height clamped at zero. The rows show the black height as half the
    // control height, so a height of 1 gives 0, and widths of 35 and 34 fall on either side of a
    // one-pixel white key.
    struct Case {
        wxSize size;
        int white, black, blackHeight;
    } cases[] = {
        {{970, 100}, 27, 18, 50},
        {{934, 150}, 26, 18, 75},
        {{35, 3}, 1, 0, 1},
        {{34, 1}, 0, 0, 0},
        {wxDefaultSize, 0, 0, 0},          // negative sizes count as 0
        {{20000, 100}, 255, 178, 50},      // capped so the key width stays within a byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        KeyboardGeometry g(c.size);
        EXPECT_EQ(g.whiteKeyWidth(), c.white);
        EXPECT_EQ(g.blackKeyWidth(), c.black);
        EXPECT_EQ(g.blackKeyHeight(), c.blackHeight);
        EXPECT_EQ(g.whiteKeyHeight(), std::max(c.size.y, 0));
    }
}

TEST(KeyboardGeometry, HitListHoldsBlackKeysThenWhiteKeysLeftToRight)
{
    KeyboardGeometry g(kPageKeyboard);
    std::vector<ClickArea> areas = g.buildClickAreas();
    // 36 white plus 25 black keys make 61 areas. Black keys come first, so a first-match search
    // prefers a black key over the white key beneath it. The ascending check skips index 25, where
    // the order restarts with the white keys.
    ASSERT_EQ(areas.size(), 61u);
    for (size_t i = 0; i < areas.size(); ++i) {
        const bool black = i < 25;
        EXPECT_EQ(KeyboardGeometry::isBlackKey(areas[i].getValue()), black) << i;
        if (i != 0 && i != 25) {
            EXPECT_GT(areas[i].getValue(), areas[i - 1].getValue()) << i;
        }
    }
    EXPECT_EQ(areas.front().getValue(), 37);
    EXPECT_EQ(areas[24].getValue(), 94);
    EXPECT_EQ(areas[25].getValue(), 36);
    EXPECT_EQ(areas.back().getValue(), 96);

    // Note 37 covers x 18..36 and y 0..50; the top key starts at 35 key widths.
    const ClickArea& cs = areas.front();
    EXPECT_EQ(cs.getX(), 18);
    EXPECT_EQ(cs.getY(), 0);
    EXPECT_EQ(cs.getWidth(), 18);
    EXPECT_EQ(cs.getHeight(), 50);
    // Note 96 is the 36th white key, at 35 × 27 = 945, and keeps its full width of 27 in the hit
    // list even though the control ends at 970.
    EXPECT_EQ(areas.back().getX(), 945);
    EXPECT_EQ(areas.back().getWidth(), 27);
    EXPECT_EQ(areas.back().getHeight(), 100);
}

TEST(KeyboardGeometry, PaintedRectanglesOfWhiteBlackAndCutOffKeys)
{
    KeyboardGeometry g(kPageKeyboard);
    // White keys paint upper and lower rectangles one pixel narrower than the key, split at half
    // its height, and black keys split their 50 pixels into 25 and 25. Note 94 sits 18 past white
    // key 33's left edge, the same offset as note 37 over key 0.
    struct Case {
        unsigned note;
        wxRect upper, lower, outline;
    } cases[] = {
        {36, {0, 0, 26, 50}, {0, 50, 26, 50}, {0, 0, 26, 100}},
        {37, {18, 0, 18, 25}, {18, 25, 18, 25}, {18, 0, 18, 50}},
        {60, {378, 0, 26, 50}, {378, 50, 26, 50}, {378, 0, 26, 100}},
        {94, {18 + 33 * 27, 0, 18, 25}, {18 + 33 * 27, 25, 18, 25}, {18 + 33 * 27, 0, 18, 50}},
        // The top key hangs over the right edge: its outline stops at the edge.
        {96, {945, 0, 26, 50}, {945, 50, 26, 50}, {945, 0, 25, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const KeyboardGeometry::KeyRects r = g.keyRects(c.note);
        EXPECT_EQ(r.upper, c.upper);
        EXPECT_EQ(r.lower, c.lower);
        EXPECT_EQ(r.outline, c.outline);
    }
}

TEST(KeyboardGeometry, BlackKeysAreTheFiveSharpsOfEveryOctave)
{
    struct Case {
        unsigned note;
        bool black;
    } cases[] = {{35, false}, {36, false}, {96, false}, {37, true}, {42, true}, {97, true},
                 {0, false},  {1, true},   {127, false}, {126, true}, {255, true}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardGeometry::isBlackKey(c.note), c.black) << c.note;
    int black = 0;
    for (unsigned note = 36; note <= 96; ++note)
        black += KeyboardGeometry::isBlackKey(note);
    EXPECT_EQ(black, 25);
}

TEST(KeyboardGeometry, LabelAnchorsSitLeftOfBlackKeys)
{
    KeyboardGeometry g(kPageKeyboard);
    struct Case {
        unsigned note;
        int coordinate;
    } cases[] = {{36, 0}, {37, 15}, {38, 27}, {39, 42}, {41, 81}, {60, 378}, {96, 945}};
    for (const Case& c : cases)
        EXPECT_EQ(g.keyCoordinate(c.note), c.coordinate) << c.note;
}

TEST(KeyboardHitTest, PointsFindTheRightKey)
{
    KeyboardGeometry g(kPageKeyboard);
    std::vector<ClickArea> areas = g.buildClickAreas();
    // Key edges count as inside, so note 36 covers x 0..27 and note 37 covers y 0..50. The shared
    // column 27 therefore goes to the earlier area in the list, and y 51 falls through to white
    // key 38. The last row lies 65536 past x 10, which is inside note 36.
    struct Case {
        long x, y;
        std::optional<unsigned> note;
    } cases[] = {
        {27, 80, 36},          // border column of 36 and 38 belongs to the left key
        {27, 40, 37},          // a black key wins over the white keys below it
        {18, 0, 37},  {36, 50, 37}, {37, 50, 38}, {36, 51, 38},
        {0, 0, 36},   {972, 100, 96}, {973, 50, std::nullopt},
        {100, 101, std::nullopt},
        {-1, 10, std::nullopt}, {10, -1, std::nullopt},
        {65536 + 10, 80, std::nullopt},  // must not wrap round onto note 36
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::optional<KeyState> key = keygesture::keyAt(areas, c.x, c.y);
        ASSERT_EQ(key.has_value(), c.note.has_value());
        if (key) {
            EXPECT_EQ(key->note, *c.note);
        }
    }
}

TEST(KeyboardHitTest, VelocityComesFromTheClickHeight)
{
    KeyboardGeometry g(kPageKeyboard);
    std::vector<ClickArea> areas = g.buildClickAreas();
    // The rows match velocity = 127 × y / key height, truncated. On a white key, 99 × 127 / 100 =
    // 125.73 gives 125. On a black key, 25 × 127 / 50 = 63.5 gives 63, and the key's full height
    // gives 127.
    struct Case {
        long x, y;
        unsigned note, velocity;
    } cases[] = {
        {10, 0, 36, 0},    {10, 99, 36, 125}, {10, 100, 36, 127},
        {25, 50, 37, 127}, {25, 25, 37, 63},  {25, 1, 37, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::optional<KeyState> key = keygesture::keyAt(areas, c.x, c.y);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->note, c.note);
        EXPECT_EQ(key->velocity, c.velocity);
    }
}

TEST(KeyboardHitTest, FlatKeysHitWithoutDividingByZero)
{
    // A 1-pixel-high control gives black keys a height of 0. A click at y 0 on note 37 still hits
    // that key and yields velocity 0 instead of dividing by the zero height.
    std::vector<ClickArea> areas = KeyboardGeometry(wxSize(970, 1)).buildClickAreas();
    std::optional<KeyState> key = keygesture::keyAt(areas, 25, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->note, 37);
    EXPECT_EQ(key->velocity, 0);
}

TEST(KeyboardGesture, PressDragReleaseAndRightClickCallTheHooksInOrder)
{
    std::vector<ClickArea> areas = KeyboardGeometry(kPageKeyboard).buildClickAreas();
    // Notes 60 (white, x 378..405), 61 (black, x 396..414, y 0..50), 62 (white, x 405..432).
    std::vector<HookCall> press = keygesture::leftPress(areas, 385, 80);
    // Pressing at y 80 on white note 60 gives 80 × 127 / 100 = 101.6, so velocity 101.
    ASSERT_EQ(press, (std::vector<HookCall>{{Hook::NoteOn, {60, 101}}}));
    KeyState current = press.back().state;

    // Crossing onto another key first turns off the held note with its press velocity, then turns
    // on the new note: note 61 at y 20 gets 20 × 127 / 50 = 50.8, so 50.
    const struct {
        long x, y;
        std::vector<HookCall> calls;
    } drag[] = {
        {390, 90, {}},  // still on 60: the velocity is not updated
        {400, 20, {{Hook::NoteOff, {60, 101}}, {Hook::NoteOn, {61, 50}}}},
        {420, 80, {{Hook::NoteOff, {61, 50}}, {Hook::NoteOn, {62, 101}}}},
        {425, 95, {}},
        {2000, 50, {}},  // over no key
        {-3, 50, {}},
    };
    // current follows the last call's state, so a move with no calls, such as one off every key,
    // leaves note 62 held and the later release still turns it off.
    for (const auto& step : drag) {
        SCOPED_TRACE(step.x);
        std::vector<HookCall> calls = keygesture::leftDrag(areas, step.x, step.y, current);
        EXPECT_EQ(calls, step.calls);
        if (!calls.empty())
            current = calls.back().state;
    }
    EXPECT_EQ(keygesture::leftRelease(current), (std::vector<HookCall>{{Hook::NoteOff, {62, 101}}}));

    // Presses over no key give no calls; a right press on a key gives a single RightClick with
    // that key's note and velocity.
    EXPECT_TRUE(keygesture::leftPress(areas, 2000, 50).empty());
    EXPECT_TRUE(keygesture::rightPress(areas, 2000, 50).empty());
    EXPECT_EQ(keygesture::rightPress(areas, 25, 25), (std::vector<HookCall>{{Hook::RightClick, {37, 63}}}));
}

TEST(NoteText, LabelsOrderByTextAloneBytewise)
{
    // Comparison ignores colour and uses byte order: "10" before "2", "B" before "a", a prefix
    // before its extension and the empty string first. Equal texts are not less either way.
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {{"10", "2", true}, {"2", "10", false}, {"B", "a", true}, {"a", "B", false},
                 {"ab", "abc", true}, {"abc", "ab", false}, {"x", "x", false}, {"", "0", true}};
    for (const Case& c : cases) {
        NoteText a(c.a, *wxRED), b(c.b, *wxBLUE);
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
    }
}

namespace {
// Every character 6 pixels wide, 13 high.
wxSize fixedMeasure(const wxString& text)
{
    // Fixed sizes let the label tests work out widths by hand: "10" is 12 wide and "abcde" is 30.
    return wxSize(6 * int(text.length()), 13);
}

std::vector<NoteText> texts(std::initializer_list<const char*> list, const wxColour& colour = *wxBLACK)
{
    std::vector<NoteText> out;
    for (const char* text : list)
        out.emplace_back(text, colour);
    return out;
}
} // namespace

TEST(KeyboardLabels, SortedLabelsStackUpwardFromBottomAndMiddle)
{
    KeyboardGeometry g(kPageKeyboard);
    KeyboardLabels labels(g);
    NoteTextMap lower{{60, texts({"2", "", "10"})}, {61, texts({"B"})}};
    NoteTextMap upper{{60, texts({"u"})}, {61, texts({"x", "y"})}};
    // In the output, lower labels come before upper ones, each group by note and each note's
    // labels by sorted text.
    std::vector<KeyboardLabels::Placed> placed = labels.place(lower, upper, fixedMeasure);

    // Lower labels centre over a white key's 27 pixels and stack up from y 100, 13 per line. A
    // black key's labels start at anchor 393 plus half the free 12 pixels plus 2, giving 401, and
    // stack up from the key's bottom at 50. Upper labels start at 50 on white keys and 25 on black
    // keys.
    struct Expect {
        const char* text;
        wxPoint at;
    } expected[] = {
        {"10", {378 + (27 - 12) / 2, 100 - 13}},   // lowest: first in text order
        {"2", {378 + (27 - 6) / 2, 100 - 26}},     // the empty label took no room
        {"B", {393 + (18 - 6) / 2 + 2, 50 - 13}},  // black key: centred, from its bottom
        {"u", {378, 50 - 13}},                     // upper list, white key: not centred
        {"x", {393 + (18 - 6) / 2 + 2, 25 - 13}},
        {"y", {393 + (18 - 6) / 2 + 2, 25 - 26}},  // above the control: left out
    };
    // "y" would start at y −1, so only five of the six listed labels are placed, and the loop
    // checks those five.
    ASSERT_EQ(placed.size(), 5u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].text, expected[i].text) << i;
        EXPECT_EQ(placed[i].topLeft, expected[i].at) << i;
    }
}

TEST(KeyboardLabels, EqualTextsKeepTheirOrderAndOutsideNotesAreNotDrawn)
{
    KeyboardGeometry g(kPageKeyboard);
    KeyboardLabels labels(g);
    // Notes 35 and 97 lie outside 36..96, so only the two equal "s" labels on note 40 come out.
    NoteTextMap lower{{35, texts({"a"})}, {97, texts({"b"})}, {40, {NoteText("s", *wxRED), NoteText("s", *wxBLUE)}}};
    std::vector<KeyboardLabels::Placed> placed = labels.place(lower, {}, fixedMeasure);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].colour, *wxRED);
    EXPECT_EQ(placed[1].colour, *wxBLUE);
    // Equal texts keep their insertion order, so red is placed lowest and blue stacks above it.
    EXPECT_LT(placed[1].topLeft.y, placed[0].topLeft.y);
}

TEST(KeyboardLabels, TextWiderThanTheFirstKeyIsLeftOut)
{
    KeyboardGeometry g(kPageKeyboard);
    KeyboardLabels labels(g);
    // (27 - 30) / 2 truncates to -1: the label would start left of the control.
    NoteTextMap lower{{36, texts({"abcde"})}, {38, texts({"abcde"})}};
    // Note 38 anchors at 27, so the same label starts on screen at 27 − 1 = 26 and at y 100 − 13 =
    // 87.
    std::vector<KeyboardLabels::Placed> placed = labels.place(lower, {}, fixedMeasure);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].topLeft, wxPoint(26, 87));
}
