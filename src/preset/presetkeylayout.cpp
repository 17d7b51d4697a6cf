/*
 * Computes, without drawing, how a preset lays its sounds over the shown keys: an upper and a
 * lower colour for each key, plus text labels. viewOf reads the preset's keyboard mode and map
 * fields. mapHighKeys collects each sound's top key in a map, and KeyRanges turns sorted top-key
 * lists into spans that show() paints and labels. In Split mode, splitSpans first cuts both lists
 * at the split point. Every key starts plain black or white, and the spans then overwrite it.
 */
#include "preset/presetkeylayout.h"

#include "controls/keyboardgeometry.h"
#include "core/image/ziduz2000.h"

namespace PresetKeyLayout {
namespace {

using KeyRanges::SoundHighKey;
using KeyRanges::SoundSpan;

// A sound whose top key is above 126 is left out of the map.
constexpr unsigned char kHighestPlayableTop = 126;
// Each half holds eight maps; half 0 covers sounds 0..7 and half 1 covers sounds 8..15.
constexpr unsigned char kMapsPerHalf = 8;

enum class Halves { Upper, Lower, Both };

SoundColour plain(unsigned key)
{
    return KeyboardGeometry::isBlackKey(key) ? SoundColour{0, 0, 0} : SoundColour{255, 255, 255};
}

// Colours the shown keys of each span on the given halves and labels its top key.
void show(View& view, const std::vector<SoundSpan>& spans, Halves halves, bool upperLabels)
{
    for (const SoundSpan& span : spans) {
        // Each span is clipped to kFirstKey..kLastKey, so keys beyond the drawn keyboard are
        // skipped.
        for (unsigned key = std::max(span.first, kFirstKey); key <= std::min(span.last, kLastKey); ++key) {
            const SoundColour colour = KeyRanges::colourOnKey(span.sound, KeyboardGeometry::isBlackKey(key));
            if (halves != Halves::Lower)
                view.upper[key - kFirstKey] = colour;
            if (halves != Halves::Upper)
                view.lower[key - kFirstKey] = colour;
        }
        // The label counts sounds from 1, so sound 0 shows "1". Labels made here are never red;
        // only the split marker is.
        view.labels.push_back(
            {static_cast<unsigned char>(span.labelKey), std::to_string(span.sound + 1), upperLabels, false});
    }
}

std::vector<SoundHighKey> sorted(std::vector<SoundHighKey> list)
{
    KeyRanges::sortByHighKey(list);
    return list;
}

} // namespace

// Returns an empty list for map 8 or above. A sound counts only when it has a sample, its
// transpose for this map is not kNotInMap, and its top key is at most 126. The list comes back in
// sound order, unsorted.
std::vector<SoundHighKey> mapHighKeys(const Ziduz2000& image, unsigned char map, unsigned char half)
{
    std::vector<SoundHighKey> list;
    if (map >= kMapsPerHalf)
        return list;
    // Any nonzero half selects sounds 8..15.
    const unsigned first = half != 0 ? kMapsPerHalf : 0;
    for (unsigned sound = first; sound < first + kMapsPerHalf; ++sound) {
        const SoundRecord& record = image.m_sound_ast[sound];
        const unsigned char top = record[SoundRecord::kHiKeyMap1 + map];
        if (record[SoundRecord::kTransposeMap1 + map] != SoundRecord::kNotInMap && top <= kHighestPlayableTop &&
            (record.sample_status & SoundRecord::kHasSample) != 0)
            list.push_back({top, static_cast<uint8_t>(sound)});
    }
    return list;
}

std::vector<SoundSpan> splitSpans(std::vector<SoundHighKey> left, std::vector<SoundHighKey> right,
                                  unsigned char splitPoint)
{
    // Left sounds whose top key is below the split are kept whole, and the first one that reaches
    // the split is cut to end one key below it. Example: with split 60 and left tops 48, 72, 84,
    // 48 is kept, 72 becomes 59 and 84 is dropped.
    const int split = splitPoint;
    std::vector<SoundHighKey> below;
    int lastTop = 0;
    for (const SoundHighKey& entry : sorted(std::move(left))) {
        if (entry.highKey < split) {
            below.push_back(entry);
            lastTop = entry.highKey;
            continue;
        }
        // The sound reaching past the split point ends one key below it, unless that
        // leaves it no key of its own; the left map's later sounds are not played.
        if (split - 1 > lastTop)
            below.push_back({static_cast<uint8_t>(split - 1), entry.sound});
        break;
    }
    std::vector<SoundHighKey> above;
    // Right sounds whose top key is below the split are dropped. The rest are walked with the
    // split point passed to KeyRanges::walk.
    for (const SoundHighKey& entry : right)
        if (entry.highKey >= split)
            above.push_back(entry);

    std::vector<SoundSpan> spans = KeyRanges::walk(below);
    const std::vector<SoundSpan> rightSpans = KeyRanges::walk(sorted(std::move(above)), splitPoint);
    // Left spans come first, then right, in the order show() paints and labels them.
    spans.insert(spans.end(), rightSpans.begin(), rightSpans.end());
    return spans;
}

View viewOf(const Ziduz2000& image, unsigned char preset)
{
    View view;
    // A preset number past the image, or a mode above 8, returns the view with drawn false, and
    // setupKeyboadInfo then keeps the colours already shown.
    if (preset >= Ziduz2000::kPresets)
        return view;
    const PresetRecord& record = image.m_preset_ast[preset];
    // These are lambdas so that each map is read only by the modes that use it.
    const auto left = [&] { return mapHighKeys(image, record.left_map, record.left_map_half); };
    const auto right = [&] { return mapHighKeys(image, record.right_map, record.right_map_half); };
    const unsigned char mode = record.keyboard_mode;
    if (mode > 8)
        return view;

    view.drawn = true;
    for (unsigned key = kFirstKey; key <= kLastKey; ++key)
        view.upper[key - kFirstKey] = view.lower[key - kFirstKey] = plain(key);
    switch (mode) {
    case 0: { // Merge: one list; the same map on both sides counts once
        std::vector<SoundHighKey> both = left();
        // When both sides name the same map and half, that map is read once so no sound is listed
        // twice.
        if (record.right_map != record.left_map || record.right_map_half != record.left_map_half) {
            const std::vector<SoundHighKey> more = right();
            both.insert(both.end(), more.begin(), more.end());
        }
        show(view, KeyRanges::walk(sorted(both)), Halves::Both, false);
        break;
    }
    case 1: // Split
        show(view, splitSpans(left(), right(), record.split_point), Halves::Both, false);
        // The "S" marker is added only when the split point is a drawn key; it is red and placed
        // on the lower half.
        if (record.split_point >= kFirstKey && record.split_point <= kLastKey)
            view.labels.push_back({record.split_point, "S", false, true});
        break;
    case 2: // Right only
        show(view, KeyRanges::walk(sorted(right())), Halves::Both, false);
        break;
    case 3: // Left only
        show(view, KeyRanges::walk(sorted(left())), Halves::Both, false);
        break;
    default: // Layer and the crossfades: the left map below, the right map above
        show(view, KeyRanges::walk(sorted(left())), Halves::Lower, false);
        // Covers modes 4..8; the right map's labels go on the upper half, and the left map's on
        // the lower.
        show(view, KeyRanges::walk(sorted(right())), Halves::Upper, true);
        break;
    }
    return view;
}

} // namespace PresetKeyLayout
