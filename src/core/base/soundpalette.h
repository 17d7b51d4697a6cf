#pragma once
#include <cstdint>

// One fixed colour per sound, the same on every page that draws sounds: the sound
// page's envelope graphs, the map page's graphs and keyboard, the scaled values dialog
// and the preset keyboard.
struct SoundColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

namespace SoundPalette {
constexpr unsigned kSounds = 16;
// The colour of sound index 0..15 (shown "1".."16"); an index beyond takes sound 16's.
SoundColour colour(unsigned sound);
} // namespace SoundPalette
