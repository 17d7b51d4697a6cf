#pragma once
// Numbers the transfer jobs share: how often a request is repeated, the pause before a
// request, which channel the sample dumps use and how the instrument's records are
// selected. Only the engine's own source files include this.
#include "core/transfer/instrumentwire.h"

#include <cstdint>

namespace TransferJobs {

constexpr uint8_t kMaxRetries = 2; // a wait gives up at its third timeout
constexpr long kRequestPauseMs = 30;
constexpr unsigned char kSdsChannel = 0;

// Selections of the generic dump request: sound s, 0x40 + preset, 0x60 + map.
constexpr unsigned char kPresetSelection = InstrumentWire::kPresetNumberBase;
constexpr unsigned char kMapSelection = InstrumentWire::kMapNumberBase;
// The request's answer is stored in the image, or only makes the instrument select it.
constexpr bool kStoreAnswer = true;
constexpr bool kSelectOnly = false;

// The progress value once item `index` (0-based) of `items` is under way.
inline int percentOf(unsigned index, unsigned items)
{
    return int((index + 1) * 100 / items);
}

inline double seconds(long ms)
{
    return double(ms) / 1000.0;
}

} // namespace TransferJobs
