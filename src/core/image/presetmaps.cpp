/*
 * Turns a preset's half and map fields into the map numbers, labels and choice positions the pages
 * show, each derived from mapNumber's formula, and works out which sound buttons of one half
 * appear pressed for a map.
 */
#include "core/image/presetmaps.h"

#include "core/base/myitoa.h"

namespace PresetMaps {

unsigned char mapNumber(unsigned char half, unsigned char map)
{
    // Half 1, map 2 gives 13, which drops below to 11; half 0, map 7 gives 8 and stays.
    auto n = static_cast<unsigned char>(half * 10 + map + 1);
    if (n > 9)
        n = static_cast<unsigned char>(n - 2);
    return n;
}

std::string label(unsigned char half, unsigned char map)
{
    return "Map " + my_itoa(mapNumber(half, map), 17);
}

std::optional<int> choicePosition(unsigned char half, unsigned char map)
{
    if (half > 1)
        return std::nullopt;
    // Half 1, map 3 gives position 11.
    return half * int(kMapsPerHalf) + map;
}

bool storeChoicePosition(int position, unsigned char& half, unsigned char& map)
{
    if (position < 0 || position >= int(kChoiceEntries))
        return false;
    // Position 11 stores half 1, map 3.
    half = static_cast<unsigned char>(position / kMapsPerHalf);
    map = static_cast<unsigned char>(position % kMapsPerHalf);
    return true;
}

std::optional<unsigned char> navigationIndex(unsigned char half, unsigned char map)
{
    // Half 1, map 2 has number 11, so index 10.
    const int index = int(mapNumber(half, map)) - 1;
    if (index < 0 || index >= int(kChoiceEntries))
        return std::nullopt;
    return static_cast<unsigned char>(index);
}

SoundButtons soundButtons(const SoundRecord (&sounds)[16], unsigned char half, unsigned char map)
{
    SoundButtons buttons;
    // The map index the number stands for; a number of 0 (wrapped in 8 bits) names none.
    const int index = int(mapNumber(half, map)) - 1;
    // Set before the range check, so numbers past 16 still mark the second half.
    buttons.secondHalf = index > 7;
    if (index < 0 || index > 15)
        return buttons;
    // Half 1, map 2: index 10, so sounds 9-16 are checked at the transpose field kTransposeMap1 +
    // 2.
    const unsigned firstSound = index < 8 ? 0 : kMapsPerHalf;
    const unsigned column = unsigned(index) % kMapsPerHalf;
    std::array<bool, kMapsPerHalf> pressed{};
    for (unsigned k = 0; k < kMapsPerHalf; ++k) {
        const SoundRecord& sound = sounds[firstSound + k];
        pressed[k] = sound[SoundRecord::kTransposeMap1 + column] != SoundRecord::kNotInMap &&
                     (sound.sample_status & SoundRecord::kHasSample) != 0;
    }
    buttons.pressed = pressed;
    return buttons;
}

} // namespace PresetMaps
