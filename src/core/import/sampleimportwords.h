#pragma once
#include <cstdint>

// Word-level steps of the sample import: normalising to the full 12-bit range and the
// snapping of the start and end points to near-silent words.
namespace SampleWords {

// A word within 9 of silence (2039..2057).
bool isNearSilent(uint16_t word);

// Scales `count` words so that the peak maps to 1 or 4095. A word's deviation from 2048
// is read as a signed 16-bit value (so a converter undershoot just below 65536 counts as
// a deviation beyond -2048). The peak is taken over all words but the last four (none
// when there are four or fewer); every word is scaled, and every result is clamped into
// 0..4095. Without a peak the words stay as they are, clamped.
void normalizeWords(uint16_t* words, uint32_t count);

// One change of a spin control: where the point was, where the user put it, and the
// words it points into.
struct PointMove {
    const uint16_t* words = nullptr;
    uint32_t wordCount = 0; // words that may be examined (positions at or past it are not silent)
    uint32_t previous = 0;
    uint32_t requested = 0;
};

// Moves of at most this many words (arrow steps) snap; larger ones are taken as typed.
constexpr int64_t kSnapWindow = 10;

// The new start point: a small step up searches up for a near-silent word (stopping at
// end - 1), any other small step or no change searches down (stopping at 0); the result
// then stays below `end` (0 when `end` is 0).
uint32_t snapStartPoint(const PointMove& move, uint32_t end);

// The new end point, the mirror of the start: a small step up searches up from the
// requested value (stopping at wordCount - 1), any other small step searches down
// (stopping at start + 1); the result then stays above `start` and at most wordCount.
uint32_t snapEndPoint(const PointMove& move, uint32_t start);

} // namespace SampleWords
