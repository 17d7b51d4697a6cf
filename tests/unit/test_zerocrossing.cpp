// The loop editor's arrow buttons without a window: the crossing, class and turning-point
// tests, where each search lands, and what one press leaves in the six points. Every
// sample lies in a buffer exactly as long as the sample, so the sanitizer build reports
// any read past it.
#include "looppoints_support.h"
#include "sound/zerocrossing.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using looppoints::LoadedModel;
using looppoints::Words;
using Samples = std::vector<uint16_t>;

// Crossings at 1, 7, 12, 15, 17, 18 and 19.
Samples twentyWords()
{
    return {2048, 2100, 2200, 2300, 2200, 2100, 2050, 2010, 1900, 1800,
            1900, 2000, 2100, 2200, 2100, 2000, 1900, 2048, 2048, 2048};
}

// One silent word among loud ones: a crossing on both of its sides (12 and 13), and 15.
Samples loneSilentWord()
{
    Samples words(25, 2100);
    words[12] = 2048;
    std::fill(words.begin() + 15, words.end(), 1900);
    return words;
}

// Peaks at 12, 36, 60; troughs at 0, 24, 48.
Samples triangle()
{
    Samples words(72);
    for (int i = 0; i < 72; ++i) {
        const int t = i % 24 <= 12 ? i % 24 : 24 - i % 24;
        words[i] = uint16_t(1500 + 80 * t);
    }
    return words;
}

// Ten loud words, ten quiet ones and so on: crossings at 10, 20, 30, …
Samples tenWordSteps(int count)
{
    Samples words(count);
    for (int i = 0; i < count; ++i)
        words[i] = (i / 10) % 2 == 0 ? 2100 : 1900;
    return words;
}

// Slopes that a back-and-forth loop start climbs: `head` first, then `tail` to 40 words.
Samples slope(Samples head, uint16_t tail)
{
    head.resize(40, tail);
    return head;
}

Samples constant(int count, uint16_t word)
{
    return Samples(count, word);
}

constexpr SearchSettings kPlain{false, false};
constexpr SearchSettings kIntelligent{false, true};
constexpr SearchSettings kBackAndForth{true, false};
constexpr SearchSettings kBackAndForthIntelligent{true, true};

TEST(ZeroCrossing, ACrossingIsAPairNotBothBelowOrBothAboveSilence)
{
    struct Case {
        uint16_t before, at;
        bool crossing;
    } cases[] = {
        {2047, 2047, false}, {2049, 4095, false}, {0, 2047, false}, {2047, 2049, true},
        {2049, 2047, true},  {2048, 2100, true},  {1900, 2048, true}, {2048, 2048, true},
    };
    for (const Case& c : cases) {
        const Words words(Samples{c.before, c.at});
        EXPECT_EQ(ZeroCrossing::crossingAt(words.view(), 1), c.crossing) << c.before << ", " << c.at;
    }
}

TEST(ZeroCrossing, ClassSumsAndTheirSignClass)
{
    const Words words(twentyWords());
    struct Case {
        int64_t at;
        int32_t sum;
        bool positive;
    } cases[] = {
        {2, 204, true}, {7, -186, false}, {15, -48, false}, {12, 4, true},
        {17, 0, false},                   // a sum of 0 goes with the negative ones
        {18, 0, false},                   // the word three on lies past the sample: silence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroCrossing::classSum(words.view(), c.at), c.sum) << c.at;
        EXPECT_EQ(ZeroCrossing::positiveClass(c.sum), c.positive) << c.at;
    }
}

TEST(ZeroCrossing, TurningPointsArePeaksTroughsAndPlateaus)
{
    struct Case {
        Samples words;
        bool turning;
    } cases[] = {
        {{1, 2, 3}, false}, {{3, 2, 1}, false}, {{1, 3, 2}, true},
        {{3, 1, 2}, true},  {{1, 2, 2}, true},  {{2, 2, 3}, true},
    };
    for (const Case& c : cases) {
        const Words words(c.words);
        EXPECT_EQ(ZeroCrossing::turningPointAt(words.view(), 1), c.turning)
            << c.words[0] << " " << c.words[1] << " " << c.words[2];
    }
}

// ---- One press, through the point model -----------------------------------------------

struct PressCase {
    const char* name;
    std::function<Samples()> words;
    LoopPointValues points; // start, end, sustain start and end, release start and end
    SearchSettings settings;
    LoopPoint point;
    SearchArrow arrow;
    int32_t lands; // what the moved point reads after the press
};

class ArrowPress : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(ArrowPress, MovesThePointAndWritesOnce)
{
    const PressCase& c = GetParam();
    const Words words(c.words());
    LoadedModel m(c.points, words.count);
    PointSearch::pressArrow(m.model, c.point, c.arrow, words.view(), c.settings);
    EXPECT_EQ(m.model.read(c.point), c.lands);
    EXPECT_EQ(m.model.remembered(c.point), c.lands);
    EXPECT_EQ(m.sink.written.size(), 1u) << "every press writes, moved or not";
}

const auto kTwenty = twentyWords;
const auto kLone = loneSilentWord;
const auto kTriangle = triangle;
const auto kLoud30 = [] { return constant(30, 2100); };
const auto kLoud100 = [] { return constant(100, 2100); };
const auto kSilent100 = [] { return constant(100, 2048); };
const auto kSteps100 = [] { return tenWordSteps(100); };

INSTANTIATE_TEST_SUITE_P(
    LoopPoints, ArrowPress,
    ::testing::Values(
        // Twenty words, start 0, end 19, release loop 1..18, sustain loop start 2.
        PressCase{"PlainForwardSustainEnd", kTwenty, {0, 19, 2, 5, 1, 18}, kPlain, POINT_SUSTAIN_END, ARROW_FORWARD, 6},
        PressCase{"PlainBackwardSustainEnd", kTwenty, {0, 19, 2, 16, 1, 18}, kPlain, POINT_SUSTAIN_END,
                  ARROW_BACKWARD, 14},
        // The reference class at 2 is positive (204); the crossings at 7 (-186) and 15
        // (-48) are passed over, the one at 12 (4) taken.
        PressCase{"IntelligentForwardSustainEnd", kTwenty, {0, 19, 2, 5, 1, 18}, kIntelligent, POINT_SUSTAIN_END,
                  ARROW_FORWARD, 11},
        PressCase{"IntelligentBackwardSustainEnd", kTwenty, {0, 19, 2, 16, 1, 18}, kIntelligent, POINT_SUSTAIN_END,
                  ARROW_BACKWARD, 11},
        PressCase{"BackwardSustainStart", kTwenty, {0, 19, 9, 16, 1, 18}, kIntelligent, POINT_SUSTAIN_START,
                  ARROW_BACKWARD, 7},
        PressCase{"ForwardSustainStart", kTwenty, {0, 19, 9, 16, 1, 18}, kIntelligent, POINT_SUSTAIN_START,
                  ARROW_FORWARD, 12},
        // A silent word makes a crossing on both of its sides: a loop start lands on it, a
        // loop end on the word before it.
        PressCase{"LoopStartOnTheSilentWord", kLone, {0, 24, 10, 20, 1, 22}, kPlain, POINT_SUSTAIN_START,
                  ARROW_FORWARD, 12},
        PressCase{"LoopEndBeforeTheSilentWord", kLone, {0, 24, 2, 9, 1, 22}, kPlain, POINT_SUSTAIN_END, ARROW_FORWARD,
                  11},
        // Back and forth: turning points, with or without the option.
        PressCase{"BackAndForthEndBack", kTriangle, {0, 70, 1, 2, 3, 50}, kBackAndForth, POINT_RELEASE_END,
                  ARROW_BACKWARD, 24},
        PressCase{"BackAndForthEndBackOptionOn", kTriangle, {0, 70, 1, 2, 3, 50}, kBackAndForthIntelligent,
                  POINT_RELEASE_END, ARROW_BACKWARD, 24},
        PressCase{"BackAndForthEndOn", kTriangle, {0, 70, 1, 2, 1, 10}, kBackAndForth, POINT_RELEASE_END,
                  ARROW_FORWARD, 36},
        PressCase{"BackAndForthEndOnOptionOn", kTriangle, {0, 70, 1, 2, 1, 10}, kBackAndForthIntelligent,
                  POINT_RELEASE_END, ARROW_FORWARD, 36},
        PressCase{"BackAndForthStartOnToThePeak", kTriangle, {0, 70, 1, 2, 3, 40}, kBackAndForthIntelligent,
                  POINT_RELEASE_START, ARROW_FORWARD, 12},
        PressCase{"BackAndForthStartBackToBeforeThePeak", kTriangle, {0, 70, 1, 2, 20, 40}, kBackAndForth,
                  POINT_RELEASE_START, ARROW_BACKWARD, 11},
        // The first 20 steps pass over turning points: a loop end stops at 22 words on or
        // more (the peak at 36 from 14, not from 15) and 21 words back or more (the trough
        // at 24 from 45, not from 44).
        PressCase{"BackAndForthEndOnStopsTwentyTwoWordsOn", kTriangle, {0, 70, 1, 2, 1, 14}, kBackAndForth,
                  POINT_RELEASE_END, ARROW_FORWARD, 36},
        PressCase{"BackAndForthEndOnPassesTheFirstTwentyWords", kTriangle, {0, 70, 1, 2, 1, 15}, kBackAndForth,
                  POINT_RELEASE_END, ARROW_FORWARD, 48},
        PressCase{"BackAndForthEndBackStopsTwentyOneWordsBack", kTriangle, {0, 70, 1, 2, 3, 45}, kBackAndForth,
                  POINT_RELEASE_END, ARROW_BACKWARD, 24},
        PressCase{"BackAndForthEndBackPassesTheFirstTwentyWords", kTriangle, {0, 70, 1, 2, 3, 44}, kBackAndForth,
                  POINT_RELEASE_END, ARROW_BACKWARD, 12},
        // A loop start climbs over a flat stretch inside a slope to the peak; a first rise
        // of one word goes with the falls, down to the trough; a leading plateau is passed.
        PressCase{"BackAndForthStartClimbsOverAFlatStretch",
                  [] { return slope({1000, 1100, 1200, 1200, 1300, 1200, 1100}, 1000); }, {0, 30, 1, 2, 0, 15},
                  kBackAndForth, POINT_RELEASE_START, ARROW_FORWARD, 4},
        PressCase{"BackAndForthStartRiseOfOneSeeksTheTrough",
                  [] { return slope({1000, 1000, 1001, 990, 980, 985, 990}, 995); }, {0, 30, 1, 2, 0, 15},
                  kBackAndForth, POINT_RELEASE_START, ARROW_FORWARD, 4},
        PressCase{"BackAndForthStartPassesALeadingPlateau",
                  [] { return slope({1000, 1000, 1000, 1000, 1100, 1200, 1100}, 1000); }, {0, 30, 1, 2, 0, 15},
                  kBackAndForth, POINT_RELEASE_START, ARROW_FORWARD, 5},
        // No crossing at all: the bounds decide.
        PressCase{"NoCrossingReleaseEndBack", kLoud30, {0, 30, 1, 3, 5, 20}, kPlain, POINT_RELEASE_END, ARROW_BACKWARD,
                  6},
        PressCase{"NoCrossingReleaseEndOn", kLoud30, {0, 30, 1, 3, 5, 20}, kPlain, POINT_RELEASE_END, ARROW_FORWARD,
                  28},
        PressCase{"NoTurningPointReleaseEndOn", kLoud30, {0, 30, 1, 3, 5, 20}, kBackAndForth, POINT_RELEASE_END,
                  ARROW_FORWARD, 29},
        PressCase{"NoCrossingReleaseStartOn", kLoud30, {0, 30, 1, 3, 5, 20}, kPlain, POINT_RELEASE_START,
                  ARROW_FORWARD, 19},
        PressCase{"NoCrossingReleaseStartBack", kLoud30, {0, 30, 1, 3, 5, 20}, kPlain, POINT_RELEASE_START,
                  ARROW_BACKWARD, 1},
        // Next to their partners the loop points stay, whatever the scan.
        PressCase{"LoopStartBelowItsEndStays", kSilent100, {0, 99, 40, 41, 50, 60}, kPlain, POINT_SUSTAIN_START,
                  ARROW_FORWARD, 40},
        PressCase{"BackAndForthStartBelowItsEndStays", kLoud100, {0, 99, 40, 41, 50, 51}, kBackAndForth,
                  POINT_RELEASE_START, ARROW_FORWARD, 50},
        PressCase{"LoopEndAboveItsStartStays", kSilent100, {0, 99, 40, 41, 50, 60}, kIntelligent, POINT_SUSTAIN_END,
                  ARROW_BACKWARD, 41},
        PressCase{"BackAndForthEndAboveItsStartStays", kLoud100, {0, 99, 40, 41, 50, 51}, kBackAndForth,
                  POINT_RELEASE_END, ARROW_BACKWARD, 51},
        // "<" on a loop start of 0 or 1 gives 0; the rules then lift it above the start.
        PressCase{"LoopStartAtOneBackIsLifted", kSteps100, {0, 99, 1, 40, 50, 60}, kPlain, POINT_SUSTAIN_START,
                  ARROW_BACKWARD, 1},
        PressCase{"LoopStartJumpBackIsLifted", kSteps100, {5, 99, 30, 40, 50, 60}, kPlain, POINT_SUSTAIN_START,
                  ARROW_BACKWARD_2000, 6},
        PressCase{"LoopEndJumpBackStopsAboveItsStart", kSteps100, {0, 99, 30, 40, 50, 60}, kIntelligent,
                  POINT_SUSTAIN_END, ARROW_BACKWARD_2000, 31}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    StartAndEnd, ArrowPress,
    ::testing::Values(
        PressCase{"StartAt0Back", kSteps100, {0, 90, 30, 40, 50, 60}, kPlain, POINT_START, ARROW_BACKWARD, 0},
        PressCase{"StartAt1Back", kSteps100, {1, 90, 30, 40, 50, 60}, kPlain, POINT_START, ARROW_BACKWARD, 0},
        PressCase{"StartAt2Back", kSteps100, {2, 90, 30, 40, 50, 60}, kPlain, POINT_START, ARROW_BACKWARD, 1},
        PressCase{"StartBackWithoutACrossing", kLoud100, {50, 90, 60, 70, 60, 80}, kPlain, POINT_START,
                  ARROW_BACKWARD, 1},
        PressCase{"StartJumpBackTo0", kSteps100, {45, 90, 60, 70, 60, 80}, kPlain, POINT_START, ARROW_BACKWARD_2000, 0},
        PressCase{"SilenceStartBack", kSilent100, {50, 90, 60, 70, 60, 80}, kPlain, POINT_START, ARROW_BACKWARD, 49},
        PressCase{"SilenceStartOn", kSilent100, {50, 90, 60, 70, 60, 80}, kPlain, POINT_START, ARROW_FORWARD, 51},
        PressCase{"SilenceEndBack", kSilent100, {0, 60, 10, 20, 10, 30}, kPlain, POINT_END, ARROW_BACKWARD, 59},
        PressCase{"SilenceEndOn", kSilent100, {0, 60, 10, 20, 10, 30}, kPlain, POINT_END, ARROW_FORWARD, 61},
        PressCase{"StartOnACrossingMovesOn", kSteps100, {10, 90, 60, 70, 60, 80}, kPlain, POINT_START, ARROW_FORWARD,
                  20},
        PressCase{"StartOnWithoutACrossingStopsBeforeTheEnd", kLoud100, {10, 60, 70, 80, 70, 80}, kPlain, POINT_START,
                  ARROW_FORWARD, 59},
        PressCase{"StartJumpOnStopsBeforeTheEnd", kLoud100, {10, 60, 70, 80, 70, 80}, kPlain, POINT_START,
                  ARROW_FORWARD_2000, 59},
        PressCase{"EndFiveAboveTheStartMovesOneWordBack", kSteps100, {10, 14, 11, 12, 11, 12}, kPlain, POINT_END,
                  ARROW_BACKWARD, 13},
        PressCase{"EndNextToTheStartStays", kSteps100, {10, 11, 1, 2, 1, 2}, kPlain, POINT_END, ARROW_BACKWARD, 11},
        PressCase{"EndJumpBackStopsAboveTheStart", kLoud100, {10, 90, 1, 2, 1, 2}, kPlain, POINT_END,
                  ARROW_BACKWARD_2000, 11},
        PressCase{"EndOnWithoutACrossingStopsBeforeTheLastWord", kLoud100, {0, 50, 1, 2, 1, 2}, kPlain, POINT_END,
                  ARROW_FORWARD, 99},
        PressCase{"EndTwoBelowTheSizeMovesOneWord", kLoud100, {0, 98, 1, 2, 1, 2}, kPlain, POINT_END, ARROW_FORWARD,
                  99},
        PressCase{"EndOneBelowTheSizeIsHeldAtTheSize", kLoud100, {0, 99, 1, 2, 1, 2}, kPlain, POINT_END,
                  ARROW_FORWARD, 100},
        PressCase{"EndJumpOnHeldAtTheSize", kLoud100, {0, 50, 1, 2, 1, 2}, kPlain, POINT_END, ARROW_FORWARD_2000, 100},
        PressCase{"EndJumpOnToTwoBelowTheSize", [] { return constant(2100, 2100); }, {0, 98, 1, 2, 1, 2}, kPlain,
                  POINT_END, ARROW_FORWARD_2000, 2099}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// With the start point at 0 the backward end search near the sample's beginning starts
// from word 5: 5 when words 4 and 5 cross, else 4, even above the old end point.
TEST(PointSearch, TheBackwardEndSearchNearTheBeginningStartsFromWord5)
{
    Samples crossingAt5(20, 2100);
    std::fill(crossingAt5.begin() + 5, crossingAt5.end(), 1900);
    struct Case {
        const char* name;
        Samples words;
        int32_t end;
        int32_t lands;
    } cases[] = {
        {"crossing at 5", crossingAt5, 3, 5},
        {"crossing at 5, end 5", crossingAt5, 5, 5},
        {"no crossing", Samples(20, 2100), 6, 4},
        {"no sample", Samples(), 1, 5},
        {"four words", Samples(4, 2100), 3, 5},
    };
    for (const Case& c : cases) {
        const Words words(c.words);
        EXPECT_EQ(PointSearch::endBackward(words.view(), 0, c.end), c.lands) << c.name;
    }
}

// Where the searches land before the pair order, for the bounds the presses above hide.
TEST(PointSearch, LandingsAtTheBounds)
{
    const Words none(Samples{});
    const Words loud(constant(30, 2100));
    EXPECT_EQ(PointSearch::endForward(none.view(), 1), 2) << "no sample: one word on, nothing read";
    EXPECT_EQ(PointSearch::loopStartBackward(loud.view(), 1, false), 0);
    EXPECT_EQ(PointSearch::loopStartBackward(loud.view(), 1, true), 0);
    EXPECT_EQ(PointSearch::loopEndBackward(loud.view(), 20, 5, PointSearch::SCAN_PLAIN), 5)
        << "the pair order lifts it to 6";
    struct Forward {
        PointSearch::LoopEndScan scan;
        int32_t lands;
    } forward[] = {{PointSearch::SCAN_PLAIN, 6}, {PointSearch::SCAN_INTELLIGENT, 6},
                   {PointSearch::SCAN_BACK_AND_FORTH, 7}};
    for (const Forward& f : forward)
        EXPECT_EQ(PointSearch::loopEndForward(none.view(), 5, 1, f.scan), f.lands) << "an empty slot takes no step";
}

// The largest record a slot holds, with the points at its end and nothing to stop a scan:
// every search runs to its bound and reads no word past the sample.
TEST(PointSearch, AFullSlotIsSearchedToItsEndWithoutReadingPastIt)
{
    constexpr uint32_t kSlotWords = 526336;
    const Words words(kSlotWords, 2100);
    const LoopPointValues points = {0, int32_t(kSlotWords) - 10, 262000, 262143, 262000, 262144};
    struct Case {
        LoopPoint point;
        SearchArrow arrow;
        SearchSettings settings;
        int32_t lands;
    } cases[] = {
        {POINT_END, ARROW_FORWARD, kPlain, int32_t(kSlotWords) - 1},
        {POINT_END, ARROW_FORWARD_2000, kPlain, int32_t(kSlotWords)},
        {POINT_RELEASE_END, ARROW_FORWARD, kPlain, LoopPointModel::kLoopPointMaximum},
        {POINT_RELEASE_END, ARROW_FORWARD_2000, kIntelligent, LoopPointModel::kLoopPointMaximum},
        {POINT_RELEASE_END, ARROW_FORWARD, kBackAndForth, LoopPointModel::kLoopPointMaximum},
        {POINT_SUSTAIN_END, ARROW_FORWARD, kIntelligent, LoopPointModel::kLoopPointMaximum - 1},
        {POINT_START, ARROW_FORWARD_2000, kPlain, int32_t(kSlotWords) - 11},
    };
    for (const Case& c : cases) {
        LoadedModel m(points, kSlotWords);
        PointSearch::pressArrow(m.model, c.point, c.arrow, words.view(), c.settings);
        EXPECT_EQ(m.model.read(c.point), c.lands) << c.point << " arrow " << c.arrow;
    }
    EXPECT_EQ(PointSearch::loopEndForward(words.view(), 262144, 262000, PointSearch::SCAN_INTELLIGENT),
              int32_t(kSlotWords) - 2);
}

} // namespace
