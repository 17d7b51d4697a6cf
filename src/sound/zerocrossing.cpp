#include "sound/zerocrossing.h"

#include <algorithm>

namespace ZeroCrossing {

bool crossingAt(const BoundedSamples& words, int64_t v)
{
    const uint16_t before = words.at(v - 1);
    const uint16_t at = words.at(v);
    const uint16_t silence = BoundedSamples::kSilence;
    const bool bothBelow = before < silence && at < silence;
    const bool bothAbove = before > silence && at > silence;
    return !bothBelow && !bothAbove;
}

int32_t classSum(const BoundedSamples& words, int64_t i)
{
    const int32_t silence = BoundedSamples::kSilence;
    return (int32_t(words.at(i)) - silence) + (int32_t(words.at(i + 3)) - silence);
}

bool turningPointAt(const BoundedSamples& words, int64_t v)
{
    const uint16_t before = words.at(v - 1);
    const uint16_t at = words.at(v);
    const uint16_t after = words.at(v + 1);
    const bool rising = before < at && at < after;
    const bool falling = before > at && at > after;
    return !rising && !falling;
}

} // namespace ZeroCrossing

namespace PointSearch {
namespace {

using ZeroCrossing::crossingAt;

constexpr int32_t kJump = 2000;
// A back-and-forth loop end first moves this many words whatever the words hold.
constexpr int kFreeSteps = 20;

// Each scan tests its bound before it looks at a word: `v` steps down while it is above
// `lowest`, or up while it is below `highest`.
int64_t scanBackToCrossing(const BoundedSamples& words, int64_t v, int64_t lowest)
{
    while (v > lowest && !crossingAt(words, v))
        --v;
    return v;
}

int64_t scanOnToCrossing(const BoundedSamples& words, int64_t v, int64_t highest)
{
    while (v < highest && !crossingAt(words, v))
        ++v;
    return v;
}

int64_t firstBack(int32_t point)
{
    return std::max<int64_t>(int64_t(point) - 1, 0);
}

// The back-and-forth start scan: over a plateau, then along the slope it meets to the
// next peak (after a rise of 2 or more) or trough (otherwise). Each step moves first and
// then compares the word with its successor, so forward the scan stops on the peak or
// trough itself and backward one word before it.
int64_t turningPointStart(const BoundedSamples& words, int64_t v, int step, int64_t bound)
{
    const auto canStep = [&](int64_t at) { return step > 0 ? at < bound : at > bound; };
    const auto rise = [&](int64_t at) { return int32_t(words.at(at + 1)) - int32_t(words.at(at)); };
    while (canStep(v) && rise(v) == 0)
        v += step;
    if (!canStep(v))
        return v;
    const bool towardsPeak = rise(v) >= 2;
    while (canStep(v)) {
        v += step;
        if (towardsPeak ? rise(v) < 0 : rise(v) > 0)
            break;
    }
    return v;
}

// The loop end scans from `v`, stepping by `step` while `canStep` allows; the result is
// the scan's final position (the loop end lands one word before it, except for the
// back-and-forth scan).
template <typename CanStep>
int64_t scanLoopEnd(const BoundedSamples& words, int64_t v, int step, CanStep canStep, int32_t loopStart,
                    LoopEndScan scan)
{
    const auto plain = [&](int64_t at) {
        while (canStep(at) && !crossingAt(words, at))
            at += step;
        return at;
    };
    switch (scan) {
    case SCAN_PLAIN:
        return plain(v);
    case SCAN_INTELLIGENT: {
        const bool reference = ZeroCrossing::positiveClass(ZeroCrossing::classSum(words, loopStart));
        for (;;) {
            v = plain(v);
            if (ZeroCrossing::positiveClass(ZeroCrossing::classSum(words, v)) == reference || !canStep(v))
                return v;
            v += step;
        }
    }
    case SCAN_BACK_AND_FORTH:
    default: {
        for (int steps = 0; canStep(v) && (steps < kFreeSteps || !ZeroCrossing::turningPointAt(words, v)); ++steps)
            v += step;
        return v;
    }
    }
}

int32_t loopEndLanding(int64_t scanned, LoopEndScan scan)
{
    return int32_t(scan == SCAN_BACK_AND_FORTH ? scanned : scanned - 1);
}

} // namespace

int32_t startBackward(const BoundedSamples& words, int32_t start)
{
    return int32_t(scanBackToCrossing(words, firstBack(start), 1));
}

int32_t startForward(const BoundedSamples& words, int32_t start, int32_t end)
{
    return int32_t(scanOnToCrossing(words, int64_t(start) + 1, int64_t(end) - 1));
}

// Near the sample's beginning the scan starts from word 5.
int32_t endBackward(const BoundedSamples& words, int32_t start, int32_t end)
{
    const int64_t first = int64_t(end) - 1 <= 4 ? 5 : int64_t(end) - 1;
    return int32_t(scanBackToCrossing(words, first, int64_t(start) + 4));
}

int32_t endForward(const BoundedSamples& words, int32_t end)
{
    return int32_t(scanOnToCrossing(words, int64_t(end) + 1, int64_t(words.size()) - 1));
}

int32_t loopStartBackward(const BoundedSamples& words, int32_t point, bool turningPoints)
{
    return int32_t(turningPoints ? turningPointStart(words, firstBack(point), -1, 1)
                                 : scanBackToCrossing(words, firstBack(point), 1));
}

int32_t loopStartForward(const BoundedSamples& words, int32_t point, int32_t loopEnd, bool turningPoints)
{
    const int64_t last = int64_t(loopEnd) - 1;
    return int32_t(turningPoints ? turningPointStart(words, int64_t(point) + 1, +1, last)
                                 : scanOnToCrossing(words, int64_t(point) + 1, last));
}

int32_t loopEndBackward(const BoundedSamples& words, int32_t point, int32_t loopStart, LoopEndScan scan)
{
    const int64_t lowest = int64_t(loopStart) + 1;
    const auto canStep = [lowest](int64_t v) { return v > lowest; };
    return loopEndLanding(scanLoopEnd(words, firstBack(point), -1, canStep, loopStart, scan), scan);
}

// The sample size is compared as a signed number: an empty slot lets no step go on.
int32_t loopEndForward(const BoundedSamples& words, int32_t point, int32_t loopStart, LoopEndScan scan)
{
    const auto canStep = [&words](int64_t v) { return v < int64_t(words.size()) - 1; };
    return loopEndLanding(scanLoopEnd(words, int64_t(point) + 2, +1, canStep, loopStart, scan), scan);
}

int32_t landing(LoopPoint point, bool forward, const LoopPointValues& points, const BoundedSamples& words,
                SearchSettings settings)
{
    const int32_t moved = points[point];
    switch (point) {
    case POINT_START:
        return forward ? startForward(words, moved, points[POINT_END]) : startBackward(words, moved);
    case POINT_END:
        return forward ? endForward(words, moved) : endBackward(words, points[POINT_START], moved);
    case POINT_SUSTAIN_START:
    case POINT_RELEASE_START: {
        const bool turningPoints = point == POINT_RELEASE_START && settings.backAndForth;
        const int32_t loopEnd = points[point == POINT_SUSTAIN_START ? POINT_SUSTAIN_END : POINT_RELEASE_END];
        return forward ? loopStartForward(words, moved, loopEnd, turningPoints)
                       : loopStartBackward(words, moved, turningPoints);
    }
    default: {
        const bool release = point == POINT_RELEASE_END;
        const LoopEndScan scan = release && settings.backAndForth ? SCAN_BACK_AND_FORTH
                                 : settings.intelligent           ? SCAN_INTELLIGENT
                                                                  : SCAN_PLAIN;
        const int32_t loopStart = points[release ? POINT_RELEASE_START : POINT_SUSTAIN_START];
        return forward ? loopEndForward(words, moved, loopStart, scan)
                       : loopEndBackward(words, moved, loopStart, scan);
    }
    }
}

void pressArrow(LoopPointModel& model, LoopPoint point, SearchArrow arrow, const BoundedSamples& words,
                SearchSettings settings)
{
    if (arrow == ARROW_BACKWARD_2000)
        model.set(point, std::max(model.read(point) - kJump, 0));
    else if (arrow == ARROW_FORWARD_2000)
        model.set(point, model.read(point) + kJump);
    const bool forward = arrow == ARROW_FORWARD || arrow == ARROW_FORWARD_2000;
    const int32_t found = landing(point, forward, model.readAll(), words, settings);
    // A start point moved back cannot pass its end point.
    model.finishSearch(point, found, point != POINT_START || forward);
}

} // namespace PointSearch
