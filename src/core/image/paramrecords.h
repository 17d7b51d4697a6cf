#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The instrument's three parameter records in their decoded form (one byte per
// parameter) and the nibble-pair form in which they travel over MIDI and into files.
// Every byte keeps its place: the byte positions are a wire and file format.

// Nibble pair of one record byte b: (b & 0x0F, (b >> 1) & 0x78). Both bytes stay below
// 0x80 so they fit a SysEx message. Decoding does not mask: stray bits of a received pair
// end up in the byte, and re-encoding makes the pair canonical again.
namespace NibblePair {
inline void encode(unsigned char value, unsigned char* pair)
{
    pair[0] = static_cast<unsigned char>(value & 0x0F);
    pair[1] = static_cast<unsigned char>((value >> 1) & 0x78);
}

inline unsigned char decode(const unsigned char* pair)
{
    return static_cast<unsigned char>(pair[0] | (pair[1] << 1));
}

// A whole record: count bytes to 2 * count pair bytes and back.
void encodeRecord(const unsigned char* bytes, std::size_t count, unsigned char* pairs);
void decodeRecord(const unsigned char* pairs, std::size_t count, unsigned char* bytes);
} // namespace NibblePair

// Byte access shared by the records: pages address them as [record][byte] as well as by
// field name.
template <typename Record>
struct RecordBytes
{
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(static_cast<Record*>(this)); }
    const unsigned char* bytes() const
    {
        return reinterpret_cast<const unsigned char*>(static_cast<const Record*>(this));
    }
    unsigned char& operator[](std::size_t i) { return bytes()[i]; }
    unsigned char operator[](std::size_t i) const { return bytes()[i]; }
};

// 24-bit word addresses, stored big-endian in three bytes.
using Address24 = unsigned char[3];
constexpr uint32_t kAddressMask = 0xFFFFFF;

inline uint32_t readAddress(const Address24& field)
{
    return (uint32_t(field[0]) << 16) | (uint32_t(field[1]) << 8) | field[2];
}

inline void writeAddress(Address24& field, uint32_t address)
{
    field[0] = static_cast<unsigned char>((address >> 16) & 0xFF);
    field[1] = static_cast<unsigned char>((address >> 8) & 0xFF);
    field[2] = static_cast<unsigned char>(address & 0xFF);
}

// One sound (one per sample slot): envelopes, filter, velocity, sample addresses and
// loops, and per map of its own half the transpose, high key and mix.
struct SoundRecord : RecordBytes<SoundRecord>
{
    static constexpr std::size_t kSize = 76;
    static constexpr unsigned char kNotInMap = 88;

    // sample_status bits
    static constexpr unsigned char kSustainLoopOn = 0x01;
    static constexpr unsigned char kReleaseLoopOn = 0x02;
    static constexpr unsigned char kBackAndForth = 0x04;
    static constexpr unsigned char kReverse = 0x08;
    static constexpr unsigned char kHasSample = 0x10;
    static constexpr unsigned char kSampled = 0x20;

    // sample_rate codes
    static constexpr unsigned char kRate15625 = 0xFF;
    static constexpr unsigned char kRate31250 = 0x00;
    static constexpr unsigned char kRate41667 = 0x01;

    // First byte of each group of eight per-map bytes (map j of the half at + j).
    static constexpr std::size_t kTransposeMap1 = 48;
    static constexpr std::size_t kHiKeyMap1 = 56;
    static constexpr std::size_t kRelativeMixMap1 = 64;

    unsigned char amp_release_rate;
    unsigned char amp_2nd_release_rate;
    unsigned char amp_decay_rate;
    unsigned char amp_sustain_level;
    unsigned char amp_attack_rate;
    unsigned char amp_peak_vel_sensitivity;
    unsigned char filt_release_rate;
    unsigned char filt_2nd_release_rate;
    unsigned char filt_decay_rate;
    unsigned char filt_sustain_level;
    unsigned char filt_attack_rate;
    unsigned char filt_peak_vel_sensitivity;
    unsigned char filt_resonance[2]; // big-endian: [0] high byte
    unsigned char filt_cutoff[2];    // big-endian: [0] high byte
    unsigned char filt_env_amount;
    unsigned char filt_key_tracking;
    unsigned char attack_vel_sensitivity;
    unsigned char release_vel_sensitivity;
    Address24 begin_addr;
    Address24 start_point;
    Address24 sustain_loop_start;
    Address24 sustain_loop_end;
    Address24 release_loop_start;
    Address24 release_loop_end;
    Address24 end_point;
    Address24 finish_addr; // last word of the allocation (whole 1024-word blocks)
    unsigned char sample_status;
    unsigned char velocity_start_point;
    unsigned char root_key;
    unsigned char tune_table;
    unsigned char transpose_map1, transpose_map2, transpose_map3, transpose_map4;
    unsigned char transpose_map5, transpose_map6, transpose_map7, transpose_map8;
    unsigned char hi_key_map1, hi_key_map2, hi_key_map3, hi_key_map4;
    unsigned char hi_key_map5, hi_key_map6, hi_key_map7, hi_key_map8;
    unsigned char relative_mix_map1, relative_mix_map2, relative_mix_map3, relative_mix_map4;
    unsigned char relative_mix_map5, relative_mix_map6, relative_mix_map7, relative_mix_map8;
    unsigned char sample_rate;
    unsigned char unused[3]; // carried unchanged

    // Per-map bytes by map index 0..7 within the sound's half.
    unsigned char& transposeMap(unsigned map) { return (*this)[kTransposeMap1 + map]; }
    unsigned char& hiKeyMap(unsigned map) { return (*this)[kHiKeyMap1 + map]; }
    unsigned char& relativeMixMap(unsigned map) { return (*this)[kRelativeMixMap1 + map]; }

    // The record of a cleared image.
    static SoundRecord defaults();
};

// One map: byte k (0..19) scales sound byte k, byte 21 scales velocity_start_point, byte 20
// holds flags. Scaling bytes hold v + 128 (128 = 100 %).
struct MapRecord : RecordBytes<MapRecord>
{
    static constexpr std::size_t kSize = 22;
    static constexpr std::size_t kFlagsByte = 20;
    static constexpr std::size_t kVelocityStartPointByte = 21;
    static constexpr unsigned char kReverseFlag = 0x08;

    unsigned char scaling[kSize];

    static MapRecord defaults();
};

// One preset: maps, LFO, keyboard mode and split, stacking, arpeggiator, MIDI settings.
struct PresetRecord : RecordBytes<PresetRecord>
{
    static constexpr std::size_t kSize = 47;
    static constexpr unsigned char kStackingOn = 0x20;
    static constexpr unsigned char kArpeggiatorOn = 0x10;

    unsigned char left_map;
    unsigned char left_map_half;
    unsigned char right_map;
    unsigned char right_map_half;
    unsigned char lfo_freq;
    unsigned char lfo_init_amount;
    unsigned char lfo_velocity;
    unsigned char target_pitch;
    unsigned char target_vcf;
    unsigned char target_vca;
    unsigned char keyboard_mode;
    unsigned char split_point;
    unsigned char keyboard_transpose; // two's complement semitones
    unsigned char dynamic_allocation;
    unsigned char velocity_switch_threshold;
    unsigned char stacking;
    unsigned char stack_delay;
    unsigned char stack_detune;
    unsigned char arp_mode;
    unsigned char arp_octaves;
    unsigned char arp_repeats;
    unsigned char arp_rate;
    unsigned char arp_latch;
    unsigned char reserved23; // carried unchanged
    unsigned char arp_split_point;
    unsigned char arp_split_type;
    unsigned char pitchwheel_range;
    unsigned char midi_mode;
    unsigned char midi_flags;
    unsigned char right_channel;
    unsigned char left_channel;
    unsigned char reserved[16]; // bytes 31-46, carried unchanged

    static PresetRecord defaults();
};

static_assert(std::is_standard_layout_v<SoundRecord> && std::is_trivially_copyable_v<SoundRecord>);
static_assert(std::is_standard_layout_v<MapRecord> && std::is_trivially_copyable_v<MapRecord>);
static_assert(std::is_standard_layout_v<PresetRecord> && std::is_trivially_copyable_v<PresetRecord>);
static_assert(sizeof(SoundRecord) == SoundRecord::kSize);
static_assert(sizeof(MapRecord) == MapRecord::kSize);
static_assert(sizeof(PresetRecord) == PresetRecord::kSize);
static_assert(offsetof(SoundRecord, filt_resonance) == 12);
static_assert(offsetof(SoundRecord, begin_addr) == 20);
static_assert(offsetof(SoundRecord, finish_addr) == 41);
static_assert(offsetof(SoundRecord, sample_status) == 44);
static_assert(offsetof(SoundRecord, transpose_map1) == SoundRecord::kTransposeMap1);
static_assert(offsetof(SoundRecord, hi_key_map1) == SoundRecord::kHiKeyMap1);
static_assert(offsetof(SoundRecord, relative_mix_map1) == SoundRecord::kRelativeMixMap1);
static_assert(offsetof(SoundRecord, sample_rate) == 72);
static_assert(offsetof(PresetRecord, arp_split_point) == 24);
static_assert(offsetof(PresetRecord, left_channel) == 30);
