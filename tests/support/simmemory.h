#pragma once
// What the simulated instrument remembers: its parameter records (decoded, one byte per
// parameter) and its sample slots.
#include "support/simmessages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SimSlot {
    std::vector<uint16_t> words; // 12-bit sample words; empty when the slot holds nothing
    uint8_t rateCode = 0x00;     // coded as in the sound record: FF 15.625, 00 31.25, 01 41.667 kHz
    bool used() const { return !words.empty(); }
};

class SimMemory
{
public:
    using SoundRecord = std::array<uint8_t, sim::kSoundBytes>;
    using MapRecord = std::array<uint8_t, sim::kMapBytes>;
    using PresetRecord = std::array<uint8_t, sim::kPresetBytes>;

    // Byte positions of the sound record that the instrument itself looks at.
    static constexpr size_t kBeginAddr = 20;
    static constexpr size_t kStartPoint = 23;
    static constexpr size_t kSustainLoopStart = 26;
    static constexpr size_t kSustainLoopEnd = 29;
    static constexpr size_t kReleaseLoopStart = 32;
    static constexpr size_t kReleaseLoopEnd = 35;
    static constexpr size_t kEndPoint = 38;
    static constexpr size_t kFinishAddr = 41;
    static constexpr size_t kSampleStatus = 44;
    static constexpr size_t kSampleRate = 72;
    static constexpr uint8_t kSustainLoopOn = 0x01;

    // All records zero, all slots empty.
    SimMemory() = default;

    SoundRecord& sound(size_t index) { return m_sounds.at(index); }
    const SoundRecord& sound(size_t index) const { return m_sounds.at(index); }
    MapRecord& map(size_t index) { return m_maps.at(index); }
    const MapRecord& map(size_t index) const { return m_maps.at(index); }
    PresetRecord& preset(size_t index) { return m_presets.at(index); }
    const PresetRecord& preset(size_t index) const { return m_presets.at(index); }
    SimSlot& slot(size_t index) { return m_slots.at(index); }
    const SimSlot& slot(size_t index) const { return m_slots.at(index); }

    // Puts a sample into a slot (words clamped to 12 bits, at most a slot's capacity) and
    // gives its sound record matching addresses: the sample at slot × capacity, played
    // whole, both loops over the whole sample, status "has sample", the rate code.
    void loadSample(size_t slot, const std::vector<uint16_t>& words, uint8_t rateCode);

    // Empties every slot and marks every sound as holding no sample; maps and presets stay.
    void deleteSamples();

    // A 24-bit big-endian address of a sound record.
    static uint32_t address(const SoundRecord& record, size_t at);
    static void setAddress(SoundRecord& record, size_t at, uint32_t value);

private:
    std::array<SoundRecord, sim::kSounds> m_sounds{};
    std::array<MapRecord, sim::kMaps> m_maps{};
    std::array<PresetRecord, sim::kPresets> m_presets{};
    std::array<SimSlot, sim::kSlots> m_slots{};
};
