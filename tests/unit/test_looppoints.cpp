// The loop editor's point model without a window: how a point reads through its range,
// what one edit of a point does to the six points (ranges, snap, pair order, the nine
// ordering rules), what reaches the page, and what is remembered for the next edit.
#include "looppoints_support.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWords = 4000;
constexpr uint16_t kLoud = 3000; // outside the snap window
// The sound the cases start from: start 0, end 3000, sustain loop 100..1000, release
// loop 100..2000.
constexpr LoopPointValues kFixture = {0, 3000, 100, 1000, 100, 2000};

// Loops far above the start, out of the way of its snap.
constexpr LoopPointValues kLoopsHigh = {0, 3000, 2500, 2800, 2500, 2900};

using looppoints::LoadedModel;

// Near-silent words from `first` to the end of the sample, as in a fade-out.
std::vector<std::pair<int32_t, uint16_t>> nearSilentFrom(int32_t first)
{
    std::vector<std::pair<int32_t, uint16_t>> marks;
    for (int32_t p = first; p < int32_t(kWords); ++p)
        marks.emplace_back(p, 2048);
    return marks;
}

// The fixture's words: everything outside the snap window but the marked words.
struct Words : looppoints::Words {
    Words(uint32_t count, const std::vector<std::pair<int32_t, uint16_t>>& marks = {})
        : looppoints::Words(count, kLoud, marks)
    {
    }
};

TEST(PointField, ReadsThroughItsRangeAlsoWhenTheRangeIsInverted)
{
    struct Case {
        int32_t value, minimum, maximum, reads;
    } cases[] = {
        {5, 0, 10, 5},   {-1, 0, 10, 0},  {11, 0, 10, 10}, // inside, below, above
        {0, 1, 0, 1},    {1, 1, 0, 0},    {7, 1, 0, 0},    // inverted: below the minimum, else the maximum
        {3500, 3501, 4000, 3501},
    };
    for (const Case& c : cases) {
        PointField field{c.value, c.minimum, c.maximum};
        EXPECT_EQ(field.read(), c.reads) << c.value << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST(BoundedSamples, ReadsSilenceOutsideTheSample)
{
    const uint16_t words[3] = {1, 2, 3};
    const BoundedSamples view(words, 3);
    EXPECT_EQ(view.at(0), 1);
    EXPECT_EQ(view.at(2), 3);
    for (int64_t outside : {int64_t(-1), int64_t(3), int64_t(526336), int64_t(-2000)})
        EXPECT_EQ(view.at(outside), 2048) << outside;
    EXPECT_EQ(BoundedSamples(nullptr, 100).at(5), 2048) << "no words at all";
}

TEST(LoopPointModel, ASwitchGivesTheRangesOfTheSoundAndRemembersWhatThePointsRead)
{
    struct Case {
        const char* name;
        LoopPointValues points;
        uint32_t words;
        int32_t startMaximum, endMinimum, endMaximum;
        LoopPointValues reads;
    } cases[] = {
        {"fixture", kFixture, kWords, 3999, 1, 4000, kFixture},
        {"empty sound: the end reads its minimum", {0, 0, 0, 0, 0, 0}, 0, 0, 1, 0, {0, 1, 0, 1, 0, 1}},
        {"start at the sample size reads the last word, the end stays inside",
         {4000, 4000, 100, 1000, 100, 2000}, kWords, 3999, 4000, 4000, {3999, 4000, 100, 1000, 100, 2000}},
        {"points of a damaged record beyond the sample", {600, 900, 700, 800, 300000, 400000}, 500, 499, 500, 500,
         {499, 500, 700, 800, 262144, 262144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedModel m(c.points, c.words);
        EXPECT_EQ(m.model.field(POINT_START).minimum, 0);
        EXPECT_EQ(m.model.field(POINT_START).maximum, c.startMaximum);
        EXPECT_EQ(m.model.field(POINT_END).minimum, c.endMinimum);
        EXPECT_EQ(m.model.field(POINT_END).maximum, c.endMaximum);
        EXPECT_EQ(m.model.field(POINT_SUSTAIN_END).minimum, c.reads[POINT_SUSTAIN_START] + 1);
        EXPECT_EQ(m.model.field(POINT_RELEASE_END).minimum, c.reads[POINT_RELEASE_START] + 1);
        for (LoopPoint loop : {POINT_SUSTAIN_START, POINT_SUSTAIN_END, POINT_RELEASE_START, POINT_RELEASE_END})
            EXPECT_EQ(m.model.field(loop).maximum, LoopPointModel::kLoopPointMaximum);
        EXPECT_EQ(m.model.readAll(), c.reads);
        for (int point = 0; point < kLoopPoints; ++point)
            EXPECT_EQ(m.model.remembered(LoopPoint(point)), c.reads[point]) << point;
        EXPECT_TRUE(m.sink.written.empty());
    }
}

// ---- One edit of a point -----------------------------------------------------------

struct EditCase {
    const char* name;
    LoopPoint point;
    int32_t typed;
    LoopPointValues reads; // what the six points read afterwards
    std::vector<std::pair<int32_t, uint16_t>> marks = {};
    LoopPointValues loaded = kFixture;
    bool active = true;
};

class LoopPointEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(LoopPointEdit, OrdersWritesAndRemembers)
{
    const EditCase& c = GetParam();
    LoadedModel m(c.loaded, kWords);
    m.model.setUpdateActive(c.active);
    const Words words(kWords, c.marks);

    EXPECT_TRUE(m.model.edit(c.point, c.typed, words.view()));
    EXPECT_EQ(m.model.readAll(), c.reads);
    if (c.active) {
        ASSERT_EQ(m.sink.written.size(), 1u) << "one write per accepted edit";
        EXPECT_EQ(m.sink.written[0], c.reads);
    } else {
        EXPECT_TRUE(m.sink.written.empty()) << "nothing written while the edits are off";
    }
    EXPECT_EQ(m.sink.refreshes, 1) << "the page refreshes either way";
    EXPECT_EQ(m.model.remembered(c.point), c.reads[c.point]);
    EXPECT_FALSE(m.model.writing());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LoopPointEdit,
    ::testing::Values(
        EditCase{"StartUp5SnapsToTheNearSilentWord15", POINT_START, 5, {15, 3000, 100, 1000, 100, 2000}, {{15, 2057}}},
        EditCase{"StartUp10SnapsToo", POINT_START, 10, {15, 3000, 100, 1000, 100, 2000}, {{15, 2057}}},
        EditCase{"StartUp11DoesNotSnap", POINT_START, 11, {11, 3000, 100, 1000, 100, 2000}, {{15, 2057}}},
        EditCase{"StartOnANearSilentWordStaysThere", POINT_START, 5, {5, 3000, 100, 1000, 100, 2000}, {{5, 2039}}},
        // Mended: with no near-silent word before the end point the start stays where it
        // was put, instead of jumping to the end point and turning both loops over.
        EditCase{"StartUpWithNoNearSilentWordStays", POINT_START, 5, {5, 3000, 100, 1000, 100, 2000}},
        // Mended: moving up, the start snaps only to a near-silent word close above it and
        // below both loop starts, so a nudge never jumps into the fade-out and turns both
        // loops over.
        EditCase{"StartUpDoesNotJumpToANearSilentFadeOut", POINT_START, 5, {5, 3000, 100, 1000, 100, 2000},
                 nearSilentFrom(2990)},
        EditCase{"StartUpSnapsAtMostTheDistanceAboveTheTypedValue", POINT_START, 5, {1005, 3000, 2500, 2800, 2500, 2900},
                 {{1005, 2048}}, kLoopsHigh},
        EditCase{"StartUpBeyondTheDistanceDoesNotSnap", POINT_START, 5, {5, 3000, 2500, 2800, 2500, 2900},
                 {{1006, 2048}}, kLoopsHigh},
        EditCase{"StartUpSnapsJustBelowALoopStart", POINT_START, 5, {399, 3000, 400, 2800, 2500, 2900},
                 {{399, 2048}}, {0, 3000, 400, 2800, 2500, 2900}},
        EditCase{"StartUpNeverSnapsOntoTheSustainLoopStart", POINT_START, 5, {5, 3000, 400, 2800, 2500, 2900},
                 {{400, 2048}}, {0, 3000, 400, 2800, 2500, 2900}},
        EditCase{"StartUpNeverSnapsOntoTheReleaseLoopStart", POINT_START, 5, {5, 3000, 2500, 2800, 400, 2900},
                 {{400, 2048}}, {0, 3000, 2500, 2800, 400, 2900}},
        // Mended: a loop start at or below the typed value bounds no snap; the ordering
        // rules then put it one above the snapped start, as they would above the typed one.
        EditCase{"StartUpOnAnImportsPointsSnapsPastTheLoopStartsAtTheFirstWord", POINT_START, 5,
                 {15, 3000, 16, 2998, 16, 2999}, {{15, 2057}}, {0, 3000, 0, 3000, 0, 3000}},
        EditCase{"StartUpSnapsPastLoopStartsBelowTheTypedValue", POINT_START, 5, {15, 3000, 16, 1000, 16, 2000},
                 {{15, 2057}}, {0, 3000, 1, 1000, 1, 2000}},
        EditCase{"StartOneClickUpOntoTheLoopStartsSnaps", POINT_START, 1, {15, 3000, 16, 1000, 16, 2000},
                 {{15, 2057}}, {0, 3000, 1, 1000, 1, 2000}},
        // ... but it stops two words below a loop end, so that loop keeps a word.
        EditCase{"StartUpLeavesTheLoopItPushesAWord", POINT_START, 5, {5, 3000, 6, 16, 6, 2000}, {{15, 2057}},
                 {0, 3000, 0, 16, 0, 2000}},
        EditCase{"StartUpPastTheLoopStartsKeepsTheTypedValue", POINT_START, 2995, {2995, 3000, 2996, 1000, 2996, 2000},
                 {{2999, 2048}}, {2990, 3000, 100, 1000, 100, 2000}},
        EditCase{"StartDown5WithNoNearSilentWordReachesTheFirstWord", POINT_START, 45, {0, 3000, 100, 1000, 100, 2000},
                 {}, {50, 3000, 100, 1000, 100, 2000}},
        EditCase{"StartDownStopsOnTheFirstNearSilentWordBelow", POINT_START, 45, {30, 3000, 100, 1000, 100, 2000},
                 {{30, 2050}, {10, 2048}}, {50, 3000, 100, 1000, 100, 2000}},
        EditCase{"StartTyped3500DragsTheEndAndTheLoopStartsWin", POINT_START, 3500,
                 {3500, 3501, 3501, 1000, 3501, 2000}},
        // Mended: the start runs to the last word, so the end stays inside the sample.
        EditCase{"StartTypedAsTheSampleSizeReadsTheLastWord", POINT_START, 4000, {3999, 4000, 4000, 1000, 4000, 2000}},
        EditCase{"EndTyped0ReadsOneAboveTheStartAndSqueezesTheLoops", POINT_END, 0, {0, 1, 1, 101, 1, 101}},
        EditCase{"EndLoweredTo800PullsBothLoopEndsBelowIt", POINT_END, 800, {0, 800, 100, 798, 100, 799}},
        EditCase{"EndLoweredTo2999LeavesTheLoops", POINT_END, 2999, {0, 2999, 100, 1000, 100, 2000}},
        EditCase{"SustainStartOnItsEndDragsTheEnd", POINT_SUSTAIN_START, 1000, {0, 3000, 1000, 1001, 100, 2000}},
        EditCase{"ReleaseStart2500DragsTheReleaseEnd", POINT_RELEASE_START, 2500, {0, 3000, 100, 1000, 2500, 2501}},
        EditCase{"ReleaseEnd900CapsTheSustainEnd", POINT_RELEASE_END, 900, {0, 3000, 100, 899, 100, 900}},
        EditCase{"SustainEnd2500EndsBeforeTheReleaseEnd", POINT_SUSTAIN_END, 2500, {0, 3000, 100, 1999, 100, 2000}},
        EditCase{"EditsOffTheOrderStepStillKeepsTheLoopApart", POINT_SUSTAIN_START, 1000,
                 {0, 3000, 999, 1000, 100, 2000}, {}, kFixture, false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(LoopPointModel, EndTyped0WhileOffIsLiftedByItsOrderStep)
{
    LoadedModel m(kFixture, kWords);
    m.model.setUpdateActive(false);
    const Words words(kWords);
    // Without the range adjustment the end point's minimum is still 1 (from the switch).
    EXPECT_TRUE(m.model.edit(POINT_END, 0, words.view()));
    EXPECT_EQ(m.model.read(POINT_END), 1);
    EXPECT_TRUE(m.sink.written.empty());
}

TEST(LoopPointModel, ThePointsRememberedValueMakesOnlyTheRangeAdjustments)
{
    struct Case {
        LoopPoint point;
        bool active;
        LoopPoint adjusted;
        int32_t minimum, maximum;
    } cases[] = {
        {POINT_START, true, POINT_END, 1, 4000},
        {POINT_END, true, POINT_SUSTAIN_END, 101, 3000},   // the end point's bound on the sustain loop end
        {POINT_END, false, POINT_SUSTAIN_END, 101, 3000},  // ... also while the edits are off
        {POINT_SUSTAIN_START, true, POINT_SUSTAIN_END, 101, 262144},
        {POINT_SUSTAIN_END, true, POINT_SUSTAIN_END, 101, 262144},
        {POINT_RELEASE_START, true, POINT_RELEASE_END, 101, 262144},
        {POINT_RELEASE_END, true, POINT_SUSTAIN_END, 101, 1999},
        {POINT_RELEASE_END, false, POINT_SUSTAIN_END, 101, 262144},
    };
    const Words words(kWords);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.point << (c.active ? " on" : " off"));
        LoadedModel m(kFixture, kWords);
        m.model.setUpdateActive(c.active);
        EXPECT_FALSE(m.model.edit(c.point, kFixture[c.point], words.view()));
        EXPECT_EQ(m.model.field(c.adjusted).minimum, c.minimum);
        EXPECT_EQ(m.model.field(c.adjusted).maximum, c.maximum);
        EXPECT_EQ(m.model.readAll(), kFixture);
        EXPECT_TRUE(m.sink.written.empty());
        EXPECT_EQ(m.sink.refreshes, 0);
        EXPECT_EQ(m.model.remembered(c.point), kFixture[c.point]);
    }
}

// Mended: a point that its range held, or that a rule moved, keeps the value it was
// written with once the range widens again, as a spin control that clamped it would.
TEST(LoopPointModel, AHeldPointKeepsTheValueItWasWrittenWith)
{
    struct Step {
        LoopPoint point;
        int32_t typed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        LoopPointValues written; // by the last step
    } cases[] = {
        {"sustain end held by the release end's maximum",
         {{POINT_RELEASE_END, 900}, {POINT_RELEASE_END, 2000}},
         {0, 3000, 100, 899, 100, 2000}},
        {"sustain end dragged by its start's minimum",
         {{POINT_SUSTAIN_START, 1000}, {POINT_SUSTAIN_START, 100}},
         {0, 3000, 100, 1001, 100, 2000}},
        // Squeezed: the sustain end's range turns over (minimum 101 from its start, maximum
        // 100 from the release end) and it reads 100; a rule moves its start to 99. Once the
        // range turns right it keeps the nearest value its minimum allows, not 1000.
        {"sustain end held by a range that turned over",
         {{POINT_RELEASE_END, 101}, {POINT_RELEASE_END, 2000}},
         {0, 3000, 99, 101, 100, 2000}},
        {"loop ends moved by the rules below a lowered end point",
         {{POINT_END, 800}, {POINT_END, 3000}},
         {0, 3000, 100, 798, 100, 799}},
    };
    const Words words(kWords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedModel m(kFixture, kWords);
        for (const Step& step : c.steps)
            EXPECT_TRUE(m.model.edit(step.point, step.typed, words.view()));
        ASSERT_EQ(m.sink.written.size(), c.steps.size());
        EXPECT_EQ(m.sink.written.back(), c.written);
        EXPECT_EQ(m.model.readAll(), c.written);
    }
}

TEST(LoopPointModel, TheSnapWindowIs2039To2057)
{
    struct Case {
        uint16_t word;
        int32_t start;
    } cases[] = {{2038, 5}, {2039, 15}, {2048, 15}, {2057, 15}, {2058, 5}};
    for (const Case& c : cases) {
        LoadedModel m(kFixture, kWords);
        const Words words(kWords, {{15, c.word}});
        m.model.edit(POINT_START, 5, words.view());
        EXPECT_EQ(m.model.read(POINT_START), c.start) << c.word;
    }
}

// Mended: a switch remembers the new sound's points, so its first edit is measured from
// them and not from what the previous sound left behind.
TEST(LoopPointModel, AfterASwitchEditsAreMeasuredFromTheNewSoundsPoints)
{
    LoadedModel m(kFixture, kWords);
    const Words words(kWords, {{510, 2048}});
    const LoopPointValues other = {500, 3000, 600, 1000, 600, 2000};
    m.model.load(other, kWords);
    m.model.rememberAll();

    EXPECT_FALSE(m.model.edit(POINT_START, 500, words.view())) << "the loaded value is no change";
    EXPECT_TRUE(m.model.edit(POINT_START, 0, words.view()));
    EXPECT_EQ(m.model.read(POINT_START), 0) << "a 500-word move does not snap";

    m.model.load(other, kWords);
    m.model.rememberAll();
    EXPECT_TRUE(m.model.edit(POINT_START, 505, words.view()));
    EXPECT_EQ(m.model.read(POINT_START), 510) << "a 5-word move snaps";
}

// Whatever a damaged record holds, the snap reads no word outside the sample (the buffer
// is exactly as long as the sample, so the sanitizer build sees any read past it).
TEST(LoopPointModel, DamagedRecordsAreReadOnlyInsideTheSample)
{
    struct Case {
        const char* name;
        uint32_t words;
        LoopPointValues points;
        int32_t typed;
        int32_t start;
    } cases[] = {
        {"start at the slot's capacity, moved down", 526336, {526336, 526336, 1, 2, 3, 4}, 526330, 0},
        {"start near the slot's end, moved up", 526336, {526320, 526336, 1, 2, 3, 4}, 526325, 526325},
        {"points beyond a short sample", 100, {150, 300, 200, 250, 400, 500}, 95, 0},
        {"no sample at all", 0, {3, 9, 1, 2, 3, 4}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedModel m(c.points, c.words);
        const Words words(c.words);
        m.model.edit(POINT_START, c.typed, words.view());
        EXPECT_EQ(m.model.read(POINT_START), c.start);
        for (int32_t point : m.model.readAll())
            EXPECT_GE(point, 0);
    }
}

TEST(LoopPointModel, AnEmptySoundStillOrdersAndWritesItsPoints)
{
    LoadedModel m({0, 0, 0, 0, 0, 0}, 0);
    const Words words(0);
    EXPECT_TRUE(m.model.edit(POINT_SUSTAIN_START, 5, words.view()));
    ASSERT_EQ(m.sink.written.size(), 1u);
    EXPECT_EQ(m.sink.written[0], (LoopPointValues{0, 1, 1, 6, 1, 1}));
}

TEST(LoopPointModel, ASearchLandingKeepsThePairOrderUnlessToldNot)
{
    struct Case {
        LoopPoint point;
        int32_t landing;
        bool keepOrder;
        int32_t reads;
    } cases[] = {
        {POINT_SUSTAIN_START, 1000, true, 999},  {POINT_SUSTAIN_END, 100, true, 101},
        {POINT_RELEASE_START, 2000, true, 1999}, {POINT_RELEASE_END, 50, true, 101},
        {POINT_START, 3000, true, 2999},         {POINT_END, 0, true, 1},
        {POINT_SUSTAIN_START, 1000, false, 999}, // the ordering rules still apply
    };
    for (const Case& c : cases) {
        LoadedModel m(kFixture, kWords);
        m.model.finishSearch(c.point, c.landing, c.keepOrder);
        EXPECT_EQ(m.model.read(c.point), c.reads) << c.point;
        EXPECT_EQ(m.model.remembered(c.point), c.reads);
        EXPECT_EQ(m.sink.written.size(), 1u);
    }
}

} // namespace
