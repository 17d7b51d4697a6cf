/*
 * Turns sorted (high key, sound) lists into key spans, finds the sounds on a key, and picks a
 * sound's key colour from the shared palette.
 */
#include "core/base/keyranges.h"

#include <algorithm>

namespace KeyRanges {
namespace {
constexpr int kBlackKeyShade = 50;

uint8_t darker(uint8_t channel)
{
    // Subtracts in int and clamps at 0: a channel of 30 gives 0, not a wrapped byte.
    return static_cast<uint8_t>(std::max(0, int(channel) - kBlackKeyShade));
}
} // namespace

void sortByHighKey(std::vector<SoundHighKey>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const SoundHighKey& a, const SoundHighKey& b) {
        // Entries equal in both fields keep their input order.
        return a.highKey != b.highKey ? a.highKey < b.highKey : a.sound < b.sound;
    });
}

std::vector<SoundSpan> walk(const std::vector<SoundHighKey>& sorted, unsigned startKey)
{
    std::vector<SoundSpan> spans;
    spans.reserve(sorted.size());
    for (const SoundHighKey& entry : sorted) {
        // The next start follows the label key, not the high key. From 0, high keys 60, 200 and
        // 220 give the spans 0..60, 61..200 and 97..220. Two equal high keys of 60 give 0..60 and
        // then the empty span 61..60.
        const unsigned labelKey = std::min<unsigned>(entry.highKey, kTopShownKey);
        spans.push_back({entry.sound, startKey, entry.highKey, labelKey});
        startKey = labelKey + 1;
    }
    return spans;
}

std::vector<uint8_t> soundsAt(const std::vector<SoundSpan>& spans, unsigned key)
{
    std::vector<uint8_t> sounds;
    for (const SoundSpan& span : spans)
        if (span.holds(key))
            sounds.push_back(span.sound);
    return sounds;
}

SoundColour darkenedForBlackKey(SoundColour colour)
{
    return {darker(colour.red), darker(colour.green), darker(colour.blue)};
}

SoundColour colourOnKey(unsigned sound, bool blackKey)
{
    const SoundColour colour = SoundPalette::colour(sound);
    return blackKey ? darkenedForBlackKey(colour) : colour;
}

} // namespace KeyRanges
