#pragma once
#include <array>
#include <cstdint>

// Which keys the wave generator's keyboard marks around the chosen note: the note itself
// and the band of keys the sample can still be played on at the chosen output rate. No
// window involved, so the rule is tested on its own.
namespace WaveKeyBand {

enum class Mark : uint8_t { None, Note, Band, BlackBand };
using Marks = std::array<Mark, 256>;

struct Span {
    uint8_t below;
    uint8_t above;
};

// The span for a rate index: 23 below and 7 above at 41667 Hz, 18 and 12 at 31250 Hz, 18
// and 24 at 15625 Hz. False for any other index, which marks nothing.
bool spanForRate(uint32_t rateIndex, Span* span);

// The note, then `below` keys under it (keys above 0 only) and `above` keys over it
// (counted modulo 256); band keys that are black keys get the darker mark.
Marks marks(uint8_t note, uint8_t below, uint8_t above);

} // namespace WaveKeyBand
