/*
 * Reads and edits the key mapping bytes of a sound record. Selection 0 is the root key, and
 * selections 1..8 reach the eight maps of the sound's half. The click handlers write through the
 * record's transpose and high-key accessors. The label builder reads the same bytes back by offset
 * from the first byte of each table. The sound's half, 0..7 or 8..15, picks which map names
 * appear.
 */
#include "sound/keymapping.h"

#include "core/image/paramrecords.h"

namespace KeyMapping {
namespace {

constexpr SoundColour kLabelColour{255, 0, 0};

bool isMapSelection(int selection)
{
    return selection >= 1 && selection <= kMapsPerHalf;
}

// Selection k (1..8) is entry k − 1 of the record's transpose maps. Callers check the selection
// before they get here.
unsigned char& transposeOf(SoundRecord& record, int selection)
{
    return record.transposeMap(static_cast<unsigned>(selection - 1));
}

unsigned char& highKeyOf(SoundRecord& record, int selection)
{
    return record.hiKeyMap(static_cast<unsigned>(selection - 1));
}

// This is the same entry as transposeOf, read from a const record by offset from the first
// transpose byte.
unsigned char transposeByte(const SoundRecord& record, int selection)
{
    return record[SoundRecord::kTransposeMap1 + unsigned(selection - 1)];
}

unsigned char highKeyByte(const SoundRecord& record, int selection)
{
    return record[SoundRecord::kHiKeyMap1 + unsigned(selection - 1)];
}

} // namespace

unsigned firstMapOfHalf(unsigned char sound)
{
    return sound < kMapsPerHalf ? 0 : kMapsPerHalf;
}

std::string mapName(unsigned map)
{
    // Maps 0..8 become '1'..'9' and maps 9..15 become 'A'..'G', so map 9 gives "A" and map 15
    // gives "G".
    return map < 9 ? std::string(1, char('1' + map)) : std::string(1, char('A' + (map - 9)));
}

std::vector<std::string> editItems(unsigned char sound)
{
    std::vector<std::string> items{"Root Key"};
    for (int k = 0; k < kMapsPerHalf; ++k)
        items.push_back("Key mapping in Map " + mapName(firstMapOfHalf(sound) + unsigned(k)));
    return items;
}

void setTransposeOrigin(SoundRecord& record, int selection, unsigned char key)
{
    if (selection == kRootKey) {
        record.root_key = key;
        return;
    }
    if (!isMapSelection(selection))
        return;
    // The offset wraps mod 256. With root 60 and key 55 it stores 251, and labels read that back
    // as (60 + 251) truncated to a byte, which is 55.
    const auto offset = static_cast<unsigned char>(key - record.root_key);
    unsigned char& transpose = transposeOf(record, selection);
    // A click on the origin takes the sound out of the map. An offset of 88 cannot be
    // stored (it means "not in the map"), so a click 88 semitones (mod 256) from the root
    // leaves the map as well.
    transpose = transpose == offset ? SoundRecord::kNotInMap : offset;
}

unsigned highKeyLimit(unsigned char sampleRateByte)
{
    switch (sampleRateByte) {
    case SoundRecord::kRate15625: return 24;
    case SoundRecord::kRate31250: return 12;
    default: return 7;
    }
}

void setHighKey(SoundRecord& record, int selection, unsigned char key)
{
    if (!isMapSelection(selection))
        return;
    const unsigned char transpose = transposeOf(record, selection);
    // For a map the sound is not in, the limit counts from the root key. Otherwise it counts from
    // root plus transpose, wrapped to a byte: root 60 with transpose 5 gives origin 65.
    const unsigned origin = transpose == SoundRecord::kNotInMap ? record.root_key
                                                                 : (record.root_key + transpose) & 0xFFu;
    // With origin 65 at 31.250 kHz the ceiling is 77. A right click on key 80 then stores 77, and
    // a click on 70 stores 70.
    const unsigned ceiling = origin + highKeyLimit(record.sample_rate);
    highKeyOf(record, selection) = key > ceiling ? static_cast<unsigned char>(ceiling & 0xFFu) : key;
}

std::vector<Label> labels(const SoundRecord& record, unsigned char sound, int selection)
{
    // The root label comes first in every mode. A selection outside 0..8 gets only this label.
    std::vector<Label> out{{record.root_key, "R", kLabelColour}};
    if (selection == kRootKey) {
        for (int k = 1; k <= kMapsPerHalf; ++k) {
            const bool inMap = transposeByte(record, k) != SoundRecord::kNotInMap;
            out.push_back({highKeyByte(record, k), inMap ? mapName(firstMapOfHalf(sound) + unsigned(k - 1)) : "",
                           kLabelColour});
        }
    } else if (isMapSelection(selection)) {
        out.push_back({highKeyByte(record, selection), "H", kLabelColour});
        const unsigned char transpose = transposeByte(record, selection);
        if (transpose != SoundRecord::kNotInMap)
            out.push_back({static_cast<unsigned char>(record.root_key + transpose), "O", kLabelColour});
    }
    return out;
}

} // namespace KeyMapping
