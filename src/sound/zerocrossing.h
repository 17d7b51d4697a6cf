#pragma once
#include "sound/boundedsamples.h"
#include "sound/looppoints.h"

#include <cstdint>

// Where the loop editor's arrow buttons move a point: to the next zero crossing of the
// sample in their direction, or, for loop ends with "Intelligent Loop Points", to the next
// one whose waveform matches the loop start's; a back-and-forth release loop stops on the
// waveform's turning points instead. Every word is read through the bounded view, so a
// point beyond the sample reads silence there and nothing outside the slot is touched.
namespace ZeroCrossing {

// There is a crossing at v (v ≥ 1) unless words v − 1 and v are both below 2048 or both
// above it; a word of 2048 on either side always makes one.
bool crossingAt(const BoundedSamples& words, int64_t v);
// The waveform's class at i: (d[i] − 2048) + (d[i + 3] − 2048).
int32_t classSum(const BoundedSamples& words, int64_t i);
// Sums above 0 are the positive class; 0 goes with the negative sums.
inline bool positiveClass(int32_t sum)
{
    return sum > 0;
}
// Word v is not strictly between its neighbours: a peak, a trough or a plateau.
bool turningPointAt(const BoundedSamples& words, int64_t v);

} // namespace ZeroCrossing

// The settings a search reads when it runs.
struct SearchSettings {
    bool backAndForth = false; // the sound's back-and-forth release loop bit
    bool intelligent = false;  // "Intelligent Loop Points"
};

// The four arrow buttons beside each point field.
enum SearchArrow {
    ARROW_BACKWARD_2000, // "<<": 2000 words back (not below 0), then the backward search
    ARROW_BACKWARD,      // "<"
    ARROW_FORWARD,       // ">"
    ARROW_FORWARD_2000,  // ">>": 2000 words on (as far as the field's range lets it), then the forward search
};

namespace PointSearch {

// The searches, each giving where its point lands before it is kept on its side of its
// partner. S and E are the start and end points, W the sample size, P the moved point,
// L and E a loop's start and end.
int32_t startBackward(const BoundedSamples& words, int32_t start);
int32_t startForward(const BoundedSamples& words, int32_t start, int32_t end);
int32_t endBackward(const BoundedSamples& words, int32_t start, int32_t end);
int32_t endForward(const BoundedSamples& words, int32_t end);
// Release loop starts use the back-and-forth start scan while that bit is set.
int32_t loopStartBackward(const BoundedSamples& words, int32_t point, bool turningPoints);
int32_t loopStartForward(const BoundedSamples& words, int32_t point, int32_t loopEnd, bool turningPoints);

enum LoopEndScan { SCAN_PLAIN, SCAN_INTELLIGENT, SCAN_BACK_AND_FORTH };
int32_t loopEndBackward(const BoundedSamples& words, int32_t point, int32_t loopStart, LoopEndScan scan);
int32_t loopEndForward(const BoundedSamples& words, int32_t point, int32_t loopStart, LoopEndScan scan);

// The search of a point in a direction, with the scans the settings choose: the sustain
// loop never looks at the back-and-forth bit, loop starts never at the option, and the
// release loop end asks for the option only while the bit is clear.
int32_t landing(LoopPoint point, bool forward, const LoopPointValues& points, const BoundedSamples& words,
                SearchSettings settings);

// One press of an arrow button: the jump of "<<" or ">>", the search, and then what every
// point edit ends with: the pair order (not for a start point moved back), the ordering
// rules, the write and the remembered value, also when the point does not move.
void pressArrow(LoopPointModel& model, LoopPoint point, SearchArrow arrow, const BoundedSamples& words,
                SearchSettings settings);

} // namespace PointSearch
