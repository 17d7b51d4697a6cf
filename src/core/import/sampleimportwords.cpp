/*
 * Normalises sample words to the full 12-bit range and snaps start and end points to near-silent
 * words. Words are read as signed deviations from 2048 through deviation, and normalizeWords
 * writes them back through wordFromDeviation, which clamps. Both snap functions use isSmallMove
 * and stepDown, so only arrow-sized moves search, and they search in the direction of the move.
 */
#include "core/import/sampleimportwords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SampleWords {
namespace {

constexpr int kSilence = 2048;
constexpr int kNearSilence = 9;
constexpr uint32_t kWordsOutsidePeak = 4;

int deviation(uint16_t word)
{
    // Subtracting in 16 bits and reading the result as int16_t turns a wrapped undershoot into a
    // negative deviation: 65534 gives -2050, and 4095 gives 2047.
    return static_cast<int16_t>(static_cast<uint16_t>(word - kSilence));
}

uint16_t wordFromDeviation(int value)
{
    return static_cast<uint16_t>(std::clamp(value, -kSilence, kSilence - 1) + kSilence);
}

bool nearSilentAt(const PointMove& move, uint32_t position)
{
    return position < move.wordCount && isNearSilent(move.words[position]);
}

// Positive when the point moved down, as the user sees the arrows.
int64_t stepDown(const PointMove& move)
{
    return static_cast<int64_t>(move.previous) - static_cast<int64_t>(move.requested);
}

bool isSmallMove(const PointMove& move)
{
    // The difference is a signed 64-bit value, so a move between far-apart unsigned positions
    // cannot wrap.
    const int64_t d = stepDown(move);
    return d >= -kSnapWindow && d <= kSnapWindow;
}

} // namespace

bool isNearSilent(uint16_t word)
{
    return std::abs(static_cast<int>(word) - kSilence) <= kNearSilence;
}

void normalizeWords(uint16_t* words, uint32_t count)
{
    if (words == nullptr)
        return;
    int peak = 0;
    // Written as i + 4 < count so that a count of 4 or less skips the loop instead of underflowing
    // count - 4.
    for (uint32_t i = 0; i + kWordsOutsidePeak < count; ++i)
        peak = std::max(peak, std::abs(deviation(words[i])));

    // Example: a peak of 1024 gives a factor of about 1.9995, so deviation 1024 becomes 2047 (word
    // 4095) and -1024 becomes -2047 (word 1). trunc rounds toward zero, so both signs scale alike.
    const float factor = peak > 0 ? 2047.5f / static_cast<float>(peak) : 1.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const float scaled = static_cast<float>(deviation(words[i])) * factor;
        words[i] = wordFromDeviation(static_cast<int>(std::trunc(scaled)));
    }
}

uint32_t snapStartPoint(const PointMove& move, uint32_t end)
{
    uint32_t i = move.requested;
    if (isSmallMove(move) && move.words != nullptr) {
        if (stepDown(move) < 0) {
            while (!nearSilentAt(move, i) && i + 1 < end)
                ++i;
        } else {
            while (!nearSilentAt(move, i) && i != 0)
                --i;
        }
    }
    if (i >= end)
        i = end > 0 ? end - 1 : 0;
    return i;
}

uint32_t snapEndPoint(const PointMove& move, uint32_t start)
{
    uint32_t i = move.requested;
    if (isSmallMove(move) && move.words != nullptr) {
        if (stepDown(move) < 0) {
            while (!nearSilentAt(move, i) && i + 1 < move.wordCount)
                ++i;
        } else {
            while (!nearSilentAt(move, i) && i > start + 1)
                --i;
        }
    }
    // The floor of start + 1 is applied before the wordCount cap, so the cap wins when the two
    // conflict.
    if (i <= start)
        i = start + 1;
    return std::min(i, move.wordCount);
}

} // namespace SampleWords
