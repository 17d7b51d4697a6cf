#pragma once
#include "core/files/soundfontsample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteSource;

// Reads the samples of a SoundFont 2 file: from the sample data and the sample headers
// it builds one SoundFontSample per header. Presets, instruments, generators and
// modulators are not read.
class SoundFont
{
public:
    // The listed samples may hold at most this many times the words of the file's sample
    // data, so headers that all point at one large range cannot exhaust memory.
    static constexpr uint64_t kWordBudgetFactor = 4;

    SoundFont() = default;

    // Replaces the list with the file's samples. False (empty list) when the file cannot
    // be opened or does not begin with "RIFF"; true otherwise, also for a file cut short
    // (the samples read until then stay listed).
    bool load(const char* path);
    // The same over bytes already in memory.
    bool loadFromMemory(const uint8_t* data, std::size_t size);

    // In the order of their headers; empty before the first load.
    const std::vector<SoundFontSample>& getSampleList() const { return m_samples; }

private:
    bool readFrom(ByteSource& source);

    std::vector<SoundFontSample> m_samples;
};
