/*
 * Turns a sound record into the strings, flags and numbers of the sample configuration page, and
 * writes the page's slider and volume edits back into the record. The view reads the map bytes by
 * offset from the first byte of each table. The label helpers reuse KeyMapping's map names, and
 * mapIndex picks the sound's half.
 */
#include "sound/sampleconfig.h"

#include "core/base/notenames.h"
#include "core/image/paramrecords.h"
#include "sound/keymapping.h"

#include <cstdio>

namespace SampleConfig {
namespace {

// velocity_start_point holds the signed page value plus 128, so page value 0 is byte 128 and page
// value -127 is byte 1.
constexpr int kVelocityOffset = 128;

std::string addressText(const Address24& field)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%.6x", unsigned(readAddress(field)));
    return text;
}

std::string transposeText(unsigned char transpose)
{
    if (transpose == SoundRecord::kNotInMap)
        return "Off";
    // A stored transpose is a signed byte: 251 shows as "-5" and 5 shows as "5".
    return std::to_string(int(static_cast<signed char>(transpose)));
}

std::string rateText(unsigned char rate)
{
    switch (rate) {
    case SoundRecord::kRate15625: return "15.625kHz";
    case SoundRecord::kRate31250: return "31.250kHz";
    case SoundRecord::kRate41667: return "41.667kHz";
    default: return "Invalid";
    }
}

} // namespace

View viewOf(const SoundRecord& record)
{
    View view;
    // The order of this table sets the order of view.addresses.
    const Address24* const fields[kAddresses] = {
        &record.begin_addr,         &record.start_point,      &record.sustain_loop_start, &record.sustain_loop_end,
        &record.release_loop_start, &record.release_loop_end, &record.end_point,          &record.finish_addr,
    };
    for (unsigned k = 0; k < kAddresses; ++k)
        view.addresses[k] = addressText(*fields[k]);
    view.sampled = (record.sample_status & SoundRecord::kHasSample) != 0;
    // Byte 0 gives -128 and byte 255 gives 127.
    view.velocityStart = int(record.velocity_start_point) - kVelocityOffset;
    view.rootKey = NoteNames::getNote(record.root_key);
    view.tune = record.tune_table;
    for (unsigned row = 0; row < kMapRows; ++row) {
        const unsigned char transpose = record[SoundRecord::kTransposeMap1 + row];
        view.transposes[row] = transposeText(transpose);
        view.usedInMap[row] = transpose != SoundRecord::kNotInMap;
        view.highKeys[row] = NoteNames::getNote(record[SoundRecord::kHiKeyMap1 + row]);
        view.volumes[row] = record[SoundRecord::kRelativeMixMap1 + row];
    }
    view.sampleRate = rateText(record.sample_rate);
    return view;
}

unsigned char mapIndex(unsigned char sound, unsigned row)
{
    // Sounds 0..7 take maps 0..7 and sounds 8..15 take maps 8..15, so sound 10, row 2 gives map
    // 10.
    const unsigned firstMap = sound < kMapRows ? 0 : kMapRows;
    return static_cast<unsigned char>(firstMap + row);
}

std::string mapRowLabel(unsigned char sound, unsigned row)
{
    return "Map " + usedInMapLabel(sound, row);
}

std::string usedInMapLabel(unsigned char sound, unsigned row)
{
    return KeyMapping::mapName(mapIndex(sound, row));
}

void storeSliders(SoundRecord& record, int velocityStart, int tune)
{
    // The casts keep only the low byte, so a velocity of 200 would store (200 + 128) & 0xFF = 72.
    record.tune_table = static_cast<unsigned char>(tune);
    record.velocity_start_point = static_cast<unsigned char>(velocityStart + kVelocityOffset);
}

void storeVolumes(SoundRecord& record, const std::array<int, kMapRows>& volumes)
{
    for (unsigned row = 0; row < kMapRows; ++row)
        record.relativeMixMap(row) = static_cast<unsigned char>(volumes[row]);
}

} // namespace SampleConfig
