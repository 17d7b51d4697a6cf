#include "wavegen/wavegensettings.h"

#include <algorithm>

namespace WaveGenSettings {
namespace {
// Initial values of the engine.
constexpr uint32_t kOscillatorFrequency = 65406; // note 36 in millihertz
constexpr uint32_t kLfoFrequency = 1000;         // 1 Hz
constexpr uint16_t kHalfPulseWidth = 16383;
constexpr uint8_t kFullLevel = 127;
constexpr int8_t kRatioUnchanged = 1;
constexpr uint32_t kFixedFrequency = 440;
constexpr uint16_t kFullSustain = 32767;
constexpr uint32_t kModelAdditive = 4;
constexpr uint8_t kNoteC1 = 36;
constexpr uint32_t kInitialWords = 1000;
constexpr uint32_t kFixedLength = 0;
constexpr uint32_t kRate41667 = 2;

void putU8(Block& block, std::size_t offset, uint8_t value)
{
    block[offset] = value;
}

void putLE(Block& block, std::size_t offset, uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        block[offset + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

void putOscillator(Block& block, std::size_t offset, uint32_t frequency, uint8_t level)
{
    putLE(block, offset + kWaveform, 0, 4); // rising saw
    putLE(block, offset + kFrequencyMilliHz, frequency, 4);
    putLE(block, offset + kPulseWidth, kHalfPulseWidth, 2);
    putU8(block, offset + kLevel, level);
    putU8(block, offset + kRatio, static_cast<uint8_t>(kRatioUnchanged));
    putLE(block, offset + kFixedFrequencyHz, kFixedFrequency, 4);
}

void putOscillators(Block& block, std::size_t offset, uint32_t frequency, bool firstHeard)
{
    for (std::size_t i = 0; i < 4; ++i) {
        uint8_t level = (firstHeard && i == 0) ? kFullLevel : 0;
        putOscillator(block, offset + i * kOscillatorRecord, frequency, level);
    }
}

void putEnvelope(Block& block, std::size_t offset, uint64_t attack, uint64_t release, uint8_t amount)
{
    putLE(block, offset + kAttack, attack, 8);
    putLE(block, offset + kSustain, kFullSustain, 2);
    putLE(block, offset + kRelease, release, 8);
    putU8(block, offset + kAmount, amount);
}

void putEnvelopes(Block& block, std::size_t offset, std::size_t count, uint64_t release, uint8_t amount)
{
    for (std::size_t i = 0; i < count; ++i)
        putEnvelope(block, offset + i * kEnvelopeRecord, 0, release, amount);
}

// One piece of the block: the field sizes of a record and how many such records follow.
struct Piece {
    std::vector<std::size_t> fields;
    std::size_t count;
};

std::vector<std::size_t> layFields()
{
    // Field sizes of the three stored records, padding and reserved words included.
    const std::vector<std::size_t> oscillator = {
        4, 4, 2, 1, 1,                 // waveform, frequency, pulse width, level, padding
        4, 4, 4,                       // sync source, PWM and frequency envelope modes
        1, 1, 1, 1, 1, 3,              // key sync, sub level, ratio, two reserved bytes, padding
        4,                             // fixed frequency
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4}; // reserved words
    const std::vector<std::size_t> envelope = {
        8, 8, 8, 2, 2,                       // delay, attack, decay, sustain, padding
        8, 1, 3,                             // release, amount, padding
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}; // reserved words
    const std::vector<std::size_t> tuning = {
        1, 1, 2,                             // fine tune, transpose, padding
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}; // reserved words
    const Piece pieces[] = {
        {oscillator, 4}, // oscillators
        {oscillator, 4}, // PWM LFOs
        {oscillator, 4}, // frequency LFOs
        {envelope, 4},   // PWM envelopes
        {envelope, 4},   // frequency envelopes
        {envelope, 3},   // filter, resonance and VCA envelopes
        {oscillator, 2}, // resonance and cutoff LFOs
        {{4}, 1},        // synthesis model
        {{1}, 1},        // FM algorithm
        {envelope, 4},   // output envelopes
        {oscillator, 4}, // volume LFOs
        {tuning, 4},     // tuning records
        {{1}, 1},        // note
        {{4}, 3},        // sample words, length mode, sample rate
    };
    std::vector<std::size_t> starts;
    std::size_t offset = 0;
    for (const Piece& piece : pieces)
        for (std::size_t record = 0; record < piece.count; ++record)
            for (std::size_t size : piece.fields) {
                starts.push_back(offset);
                offset += size;
            }
    return starts;
}
} // namespace

Block defaults()
{
    Block block{};
    putOscillators(block, kOscillators, kOscillatorFrequency, true);
    putOscillators(block, kPwmLfos, kLfoFrequency, false);
    putOscillators(block, kFreqLfos, kLfoFrequency, false);
    putEnvelopes(block, kPwmEnvelopes, 4, 0, 0);
    putEnvelopes(block, kFreqEnvelopes, 4, 0, 0);
    putEnvelopes(block, kFilterEnvelope, 1, 0, 0);
    putEnvelopes(block, kResonanceEnvelope, 1, 0, 0);
    putEnvelope(block, kVcaEnvelope, 30, 30, kFullLevel);
    putOscillator(block, kFilterLfos, kLfoFrequency, 0);
    putOscillator(block, kFilterLfos + kOscillatorRecord, kLfoFrequency, 0);
    putLE(block, kSynthesisModel, kModelAdditive, 4);
    putU8(block, kFmAlgorithm, 0);
    putEnvelopes(block, kOutputEnvelopes, 4, 127, kFullLevel);
    putOscillators(block, kVolumeLfos, kLfoFrequency, false);
    // The tuning records start at transpose 0 and fine tune 0: all zero.
    putU8(block, kNote, kNoteC1);
    putLE(block, kSampleWords, kInitialWords, 4);
    putLE(block, kLengthMode, kFixedLength, 4);
    putLE(block, kSampleRate, kRate41667, 4);
    return block;
}

uint32_t readU32(const Block& block, std::size_t offset)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= uint32_t(block[offset + i]) << (8 * i);
    return value;
}

void writeU32(Block& block, std::size_t offset, uint32_t value)
{
    putLE(block, offset, value, 4);
}

const std::vector<std::size_t>& fieldStarts()
{
    static const std::vector<std::size_t> starts = layFields();
    return starts;
}

std::size_t wholeFieldLength(std::size_t bytesRead)
{
    if (bytesRead >= kBlockSize)
        return kBlockSize;
    // The last field that starts at or before the first byte missing is the one cut.
    const std::vector<std::size_t>& starts = fieldStarts();
    return *(std::upper_bound(starts.begin(), starts.end(), bytesRead) - 1);
}
} // namespace WaveGenSettings
