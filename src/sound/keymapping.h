#pragma once
#include "core/base/soundpalette.h"

#include <string>
#include <vector>

struct SoundRecord;

// Where a sound sits on the keyboard: its root key and, for each of the eight maps of its
// half, the transpose origin (transpose_mapK, 88 = not in that map) and the high key. The
// key mapping keyboard edits these bytes with clicks; everything here works on a bare
// sound record and needs no window.
//
// The edit selection is the sound page's "Edit:" item index: 0 "Root Key", 1..8 the k-th
// map of the sound's half. Any other value (-1 when no item is selected) edits nothing.
namespace KeyMapping {

constexpr int kRootKey = 0;
constexpr int kMapsPerHalf = 8;

struct Label {
    unsigned char note;
    std::string text;
    SoundColour colour;
};

// "1".."9", "A".."G" for maps 0..15.
std::string mapName(unsigned map);
// The first map of a sound's half: 0 for sounds 0..7, 8 for sounds 8..15.
unsigned firstMapOfHalf(unsigned char sound);
// The nine "Edit:" items for a sound 0..15: "Root Key", then "Key mapping in Map 1" ..
// "Key mapping in Map 8" for sounds 0..7, "Key mapping in Map 9" .. "Key mapping in Map G"
// for sounds 8..15.
std::vector<std::string> editItems(unsigned char sound);

// Left click: in Root Key mode the root key moves to the key; in map mode k the map's
// origin moves to the key, or, when the key already is the origin, the sound leaves the
// map (88). Stores nothing for any other selection.
void setTransposeOrigin(SoundRecord& record, int selection, unsigned char key);
// Semitones a high key may lie above the origin, by the sample_rate byte: 24 at
// 15.625 kHz (0xFF), 12 at 31.250 kHz (0), 7 at 41.667 kHz and any other byte.
unsigned highKeyLimit(unsigned char sampleRateByte);
// Right click in map mode k: the high key becomes the key, but no higher than the limit
// above the origin (the root key for a map the sound is not in). Stores nothing in Root
// Key mode or for any other selection; never puts the sound into a map.
void setHighKey(SoundRecord& record, int selection, unsigned char key);

// The red labels of the keyboard's lower list: "R" on the root key; in Root Key mode each
// map's name on its high key (an empty label for a map the sound is not in); in map mode
// k "H" on the high key and, while the sound is in the map, "O" on its origin. Notes are
// as stored, also outside the keyboard's 36..96.
std::vector<Label> labels(const SoundRecord& record, unsigned char sound, int selection);

} // namespace KeyMapping
