#pragma once
#include "core/image/paramrecords.h"

#include <array>
#include <optional>
#include <string>

// How a preset names its two maps: a map 0..7 within a half, 0 for maps 1-8 (sounds
// 1-8) and 1 for maps 9-16 (sounds 9-16). Files and the instrument may hold any byte in
// either field; these rules say what such values show and do.
namespace PresetMaps {

constexpr unsigned kMapsPerHalf = 8;
constexpr unsigned kChoiceEntries = 16; // "Map 1".."Map 9", "Map A".."Map G"

// The map number 1..16 of valid fields: half × 10 + map + 1 in 8 bits, less 2 above 9.
// Other fields give other numbers (half 2, map 0 gives 19).
unsigned char mapNumber(unsigned char half, unsigned char map);
// "Map " and the map number in radix 17: "Map 1".."Map 9", "Map A".."Map G"; half 2,
// map 0 reads "Map 12".
std::string label(unsigned char half, unsigned char map);
// The position in a map choice, half × 8 + map; nothing for a half other than 0 or 1,
// which no entry shows. A position past the entries is returned as it is.
std::optional<int> choicePosition(unsigned char half, unsigned char map);
// A chosen position 0..15 stored as half and map; false (nothing stored) for others.
bool storeChoicePosition(int position, unsigned char& half, unsigned char& map);
// The map page's index 0..15 of the map a map button's label names ("Map 1".."Map G");
// nothing for the numbers past them that odd fields give.
std::optional<unsigned char> navigationIndex(unsigned char half, unsigned char map);

// What one side's eight sound buttons show for a map.
struct SoundButtons {
    bool secondHalf = false; // labelled "9".."16" rather than "1".."8"
    // Which sounds of the map's half are in the map and hold a sample; nothing when the
    // map number names no map, and the buttons keep their state.
    std::optional<std::array<bool, kMapsPerHalf>> pressed;
};
SoundButtons soundButtons(const SoundRecord (&sounds)[16], unsigned char half, unsigned char map);

} // namespace PresetMaps
