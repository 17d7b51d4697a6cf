#pragma once
#include <cstdint>
#include <string>

// Rate conversion of 12-bit sample words (0..4095, 2048 = silence) for the sample import,
// with libsamplerate's best sinc converter.
//
// The converter works on the words' distance from silence, not on the raw offset-binary
// values: it starts from silent history and pads silence after the end, so silence stays
// exactly 2048 and the sample's ends do not dip toward word 0.
//
// The result may overshoot the 12-bit range a little. It is handed on as the 16-bit form
// of (deviation + 2048), so an undershoot arrives as a word just below 65536; reading a
// word's deviation as a signed 16-bit value (normalizeWords does) recovers it, and
// normalizeWords brings every word back into 0..4095.
namespace SampleRateConversion {

struct Result {
    bool ok = false;
    uint32_t words = 0; // words written to the output
    std::string error;  // why it failed, for the log
};

// The rates the converter accepts: target / source between 1/256 and 256, neither 0.
bool canConvert(uint32_t sourceRate, uint32_t targetRate);

// Converts `count` words from `sourceRate` to `targetRate` into at most `capacity` words.
// Refuses impossible ratios and reports every converter error; nothing is written to the
// output then.
Result convert(const uint16_t* words, uint32_t count, uint32_t sourceRate, uint32_t targetRate, uint16_t* out,
               uint32_t capacity);

// A point (a loop point, say) at the new rate: truncated, and saturated at the largest
// 32-bit value instead of overflowing. 0 when the source rate is 0.
uint32_t scalePoint(uint32_t point, uint32_t sourceRate, uint32_t targetRate);

} // namespace SampleRateConversion
