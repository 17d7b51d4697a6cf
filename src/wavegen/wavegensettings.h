#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The wave generator's settings as the configuration file keeps them: 2914 bytes, the
// stored form of the synthesis engine's settings records followed by the dialog's note,
// sample length, length mode and sample rate. Every number is little-endian; padding
// bytes are 0.
namespace WaveGenSettings {
constexpr std::size_t kBlockSize = 2914;
using Block = std::array<unsigned char, kBlockSize>;

// Where the pieces of the block start.
constexpr std::size_t kOscillators = 0;       // 4 oscillator records
constexpr std::size_t kPwmLfos = 304;         // 4 LFO records
constexpr std::size_t kFreqLfos = 608;        // 4 LFO records
constexpr std::size_t kPwmEnvelopes = 912;    // 4 envelope records
constexpr std::size_t kFreqEnvelopes = 1264;  // 4 envelope records
constexpr std::size_t kFilterEnvelope = 1616; // 1 envelope record
constexpr std::size_t kResonanceEnvelope = 1704;
constexpr std::size_t kVcaEnvelope = 1792;
constexpr std::size_t kFilterLfos = 1880;     // resonance LFO, then cutoff LFO
constexpr std::size_t kSynthesisModel = 2032; // 32-bit
constexpr std::size_t kFmAlgorithm = 2036;    // 8-bit
constexpr std::size_t kOutputEnvelopes = 2037; // 4 envelope records
constexpr std::size_t kVolumeLfos = 2389;     // 4 LFO records
constexpr std::size_t kTuning = 2693;         // 4 tuning records
constexpr std::size_t kNote = 2901;           // 8-bit
constexpr std::size_t kSampleWords = 2902;    // 32-bit
constexpr std::size_t kLengthMode = 2906;     // 32-bit
constexpr std::size_t kSampleRate = 2910;     // 32-bit

// Sizes of the stored records.
constexpr std::size_t kOscillatorRecord = 76;
constexpr std::size_t kEnvelopeRecord = 88;
constexpr std::size_t kTuningRecord = 52;

// Offsets inside an oscillator or LFO record.
constexpr std::size_t kWaveform = 0;
constexpr std::size_t kFrequencyMilliHz = 4;
constexpr std::size_t kPulseWidth = 8;
constexpr std::size_t kLevel = 10;
constexpr std::size_t kRatio = 26;
constexpr std::size_t kFixedFrequencyHz = 32;

// Offsets inside an envelope record.
constexpr std::size_t kDelay = 0;
constexpr std::size_t kAttack = 8;
constexpr std::size_t kDecay = 16;
constexpr std::size_t kSustain = 24;
constexpr std::size_t kRelease = 28;
constexpr std::size_t kAmount = 36;

// The block a fresh wave generator holds: the engine's initial settings after the
// dialog's first render (note 36, which sets the oscillators to 65406 mHz), 1000 words,
// fixed length, 41667 Hz.
Block defaults();

uint32_t readU32(const Block& block, std::size_t offset);
void writeU32(Block& block, std::size_t offset, uint32_t value);

// Where every field of the block starts, in order: each number, padding stretch and
// reserved word of every stored record. A file that ends inside a field must not
// half-change it.
const std::vector<std::size_t>& fieldStarts();

// How many leading bytes of a block that was read only `bytesRead` bytes far hold whole
// fields: `bytesRead` rounded down to the start of the field it cuts into.
std::size_t wholeFieldLength(std::size_t bytesRead);
} // namespace WaveGenSettings
