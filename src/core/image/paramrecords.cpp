/*
 * Converts whole records to and from nibble pairs and builds the default sound, map and preset
 * records of a cleared image.
 */
#include "core/image/paramrecords.h"

#include <cstring>

namespace NibblePair {
void encodeRecord(const unsigned char* bytes, std::size_t count, unsigned char* pairs)
{
    // The pair buffer must hold 2 * count bytes; byte i goes to pairs 2i and 2i + 1.
    for (std::size_t i = 0; i < count; ++i)
        encode(bytes[i], pairs + 2 * i);
}

void decodeRecord(const unsigned char* pairs, std::size_t count, unsigned char* bytes)
{
    // Each byte is decoded unmasked, so stray high bits of a received pair reach the byte.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = decode(pairs + 2 * i);
}
} // namespace NibblePair

namespace {
constexpr unsigned char kZero = 128; // signed parameters are stored as value + 128
}

SoundRecord SoundRecord::defaults()
{
    // Value-initialised, so every byte not set below is zero, sample addresses and unused bytes
    // included.
    SoundRecord r{};
    // Envelopes: instant attack, full sustain, slowest decay, fastest releases.
    r.amp_release_rate = r.filt_release_rate = 1;
    r.amp_2nd_release_rate = r.filt_2nd_release_rate = 1;
    r.amp_decay_rate = r.filt_decay_rate = 63;
    r.amp_sustain_level = r.filt_sustain_level = 255;
    r.amp_peak_vel_sensitivity = r.filt_peak_vel_sensitivity = kZero;
    r.filt_resonance[1] = 0x3F; // setting 0
    r.filt_cutoff[0] = 0x7F;    // setting 255: filter open
    r.filt_cutoff[1] = 0xFF;
    r.filt_env_amount = kZero;
    r.attack_vel_sensitivity = kZero;
    r.release_vel_sensitivity = kZero;
    r.velocity_start_point = kZero;
    r.root_key = 60;
    for (unsigned map = 0; map < 8; ++map) {
        // A default sound is in no map of its half, since every transpose entry is 88.
        r.transposeMap(map) = kNotInMap;
        r.relativeMixMap(map) = 255;
    }
    r.sample_rate = kRate31250;
    return r;
}

MapRecord MapRecord::defaults()
{
    MapRecord r{};
    // This also sets the flags byte to 128, which leaves bit 3 and with it the reverse flag clear.
    std::memset(r.scaling, kZero, sizeof r.scaling); // 100 % everywhere, reverse off
    return r;
}

PresetRecord PresetRecord::defaults()
{
    PresetRecord r{};
    r.right_map_half = 1; // left map 1, right map 9
    r.lfo_velocity = kZero;
    r.split_point = 60;
    r.arp_octaves = 1;
    r.pitchwheel_range = 2;
    r.midi_mode = 2;     // "Mode 3A"
    r.midi_flags = 0x77; // everything but pressure
    return r;
}
