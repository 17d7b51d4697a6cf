#pragma once
// Helpers shared by the tests of the sample jobs (whole image out and in, one sound in):
// seeded sample words, filling either side, and counting what was sent.
#include "support/scenario.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace samplejobs {

using Words = std::vector<unsigned short>;

inline Words randomWords(std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> word(0, 4095);
    Words words(count);
    for (unsigned short& w : words)
        w = static_cast<unsigned short>(word(rng));
    return words;
}

// A used slot in the image holding `words` at `rateHz`.
inline void loadImageSample(Ziduz2000& image, unsigned char slot, const Words& words, unsigned rateHz = 31250)
{
    image.setSampleData(slot, words.data(), static_cast<unsigned>(words.size()), rateHz);
}

// A used slot in the instrument; its sound record gets matching addresses.
inline void loadInstrumentSample(SimMemory& memory, unsigned slot, const Words& words, uint8_t rateCode = 0x00)
{
    memory.loadSample(slot, std::vector<uint16_t>(words.begin(), words.end()), rateCode);
}

inline Words imageWords(const Ziduz2000& image, unsigned char slot, std::size_t count)
{
    const unsigned short* data = image.getSampleData(slot);
    return Words(data, data + count);
}

inline std::size_t countKind(const std::vector<SimTranscriptEntry>& entries, SimMsg kind)
{
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const SimTranscriptEntry& e) { return e.kind == kind; }));
}

inline std::vector<SimMsg> kindsOf(const std::vector<SimTranscriptEntry>& entries)
{
    std::vector<SimMsg> kinds;
    for (const SimTranscriptEntry& entry : entries)
        kinds.push_back(entry.kind);
    return kinds;
}

} // namespace samplejobs
