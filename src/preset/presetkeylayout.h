#pragma once
#include "core/base/keyranges.h"
#include "core/base/soundpalette.h"

#include <array>
#include <string>
#include <vector>

class Ziduz2000;

// How the preset keyboard shows one preset, without a window: which sounds of its two
// maps play on which keys, by the preset's keyboard mode, as key colours and labels.
namespace PresetKeyLayout {

constexpr unsigned kFirstKey = 36;
constexpr unsigned kLastKey = 96;
constexpr unsigned kKeys = kLastKey - kFirstKey + 1;

// The sounds of a map that play: the sounds of the map's half (any half but 0 is the
// second) that are in the map, hold a sample and top out at 126 or below, with their top
// keys. A map number above 7 has none.
std::vector<KeyRanges::SoundHighKey> mapHighKeys(const Ziduz2000& image, unsigned char map, unsigned char half);

// Split mode's spans with split point p: the left map's sounds below p (the one reaching
// past it cut to end at p - 1, while that leaves it above the sound before), the right
// map's from p up.
std::vector<KeyRanges::SoundSpan> splitSpans(std::vector<KeyRanges::SoundHighKey> left,
                                             std::vector<KeyRanges::SoundHighKey> right, unsigned char splitPoint);

struct Label {
    unsigned char key;
    std::string text;
    bool upper; // the upper row (stacked from the key's middle), else the lower one
    bool red;   // the split marker "S"; sound numbers are black
    bool operator==(const Label& other) const
    {
        return key == other.key && text == other.text && upper == other.upper && red == other.red;
    }
};

struct View {
    // False for a keyboard mode beyond the nine: the keyboard keeps what it showed last.
    bool drawn = false;
    // The shown keys' two halves, key k at k - 36: a sound's colour (darker on black keys)
    // or the plain white or black.
    std::array<SoundColour, kKeys> upper{};
    std::array<SoundColour, kKeys> lower{};
    std::vector<Label> labels;

    const SoundColour& upperOf(unsigned key) const { return upper[key - kFirstKey]; }
    const SoundColour& lowerOf(unsigned key) const { return lower[key - kFirstKey]; }
};

// The view of preset 0..11 of the image (another number draws nothing).
View viewOf(const Ziduz2000& image, unsigned char preset);

} // namespace PresetKeyLayout
