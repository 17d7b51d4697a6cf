#pragma once
#include <cstdint>

class Ziduz2000;

// Stores a generated sample as the sample of one sound: named "WaveGen " and the note
// ("WaveGen C3"), at the rate of the rate index (0 15625 Hz, 1 31250 Hz, otherwise 41667 Hz),
// with the note as root key and the release loop on, from word 1 to one word before the end
// of what the image kept (it keeps at most getMaxSampleWords() words). Re-encodes the
// records; sends nothing to the instrument.
void exportGeneratedWave(Ziduz2000& image, uint8_t sound, const uint16_t* words, uint32_t count, uint32_t rateIndex,
                         uint8_t note);
