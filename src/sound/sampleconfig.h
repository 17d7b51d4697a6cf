#pragma once
#include <array>
#include <string>

struct SoundRecord;

// What the " Sample Configuration " sub-page shows of a sound record and the bytes its
// edits write, on a bare record and without a window. Map row r (0..7) stands for the
// r-th map of the sound's half and for its bytes transpose_map, hi_key_map and
// relative_mix_map of number r + 1.
namespace SampleConfig {

constexpr unsigned kMapRows = 8;
constexpr unsigned kAddresses = 8;

struct View {
    // begin_addr, start_point, sustain and release loop start and end, end_point,
    // finish_addr: "0x%.6x" of the stored 24-bit address.
    std::array<std::string, kAddresses> addresses;
    // Bit 0x10 of sample_status; "Sample deleted" shows the opposite.
    bool sampled = false;
    // velocity_start_point - 128, -128..127.
    int velocityStart = 0;
    std::string rootKey;
    int tune = 0;
    // "Off" for a map the sound is not in (88), else the signed byte.
    std::array<std::string, kMapRows> transposes;
    // The used-in-map buttons: pressed unless the transpose byte is 88.
    std::array<bool, kMapRows> usedInMap{};
    std::array<std::string, kMapRows> highKeys;
    std::array<int, kMapRows> volumes{};
    // "15.625kHz", "31.250kHz", "41.667kHz" or "Invalid".
    std::string sampleRate;
};

View viewOf(const SoundRecord& record);

// The half's labels of map row 0..7 for sound 0..15: "Map 1".."Map 8" and "1".."8", or
// "Map 9", "Map A".."Map G" and "9", "A".."G".
std::string mapRowLabel(unsigned char sound, unsigned row);
std::string usedInMapLabel(unsigned char sound, unsigned row);
// The map index 0..15 that map row 0..7 of sound 0..15 stands for.
unsigned char mapIndex(unsigned char sound, unsigned row);

// The slider edit: both bytes, whichever slider moved. The velocity start is -127..127
// on the page and kept to 8 bits here (-127 stores 1, 127 stores 255).
void storeSliders(SoundRecord& record, int velocityStart, int tune);
// The volume edit: all eight bytes, each kept to its low 8 bits.
void storeVolumes(SoundRecord& record, const std::array<int, kMapRows>& volumes);

} // namespace SampleConfig
