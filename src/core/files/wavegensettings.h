#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The wave generator's settings as the configuration file keeps them: 2914 bytes, the
// stored form of the synthesis engine's settings records followed by the dialog's note,
// sample length, length mode and sample rate. Every number is little-endian; padding
// bytes are written as 0 and ignored on reading; reserved fields are kept as read. The
// block has no header or checksum: any bytes decode, and the engine copes with any value.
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
constexpr std::size_t kSubLevel = 25;
constexpr std::size_t kRatio = 26;
constexpr std::size_t kFixedFrequencyHz = 32;

// Offsets inside an envelope record.
constexpr std::size_t kDelay = 0;
constexpr std::size_t kAttack = 8;
constexpr std::size_t kDecay = 16;
constexpr std::size_t kSustain = 24;
constexpr std::size_t kRelease = 28;
constexpr std::size_t kAmount = 36;

// Offsets inside a tuning record.
constexpr std::size_t kFine = 0;
constexpr std::size_t kTranspose = 1;

// An oscillator's or LFO's stored settings, named as the engine names them.
struct OscillatorRecord {
    uint32_t waveform_e = 0;
    uint32_t freq_mHz_u32 = 0;
    uint16_t pwm_u16 = 0;
    uint8_t level_u8 = 0;
    uint32_t sync_source_e = 0;
    uint32_t pwm_env_mode_e = 0;
    uint32_t freq_env_mode_e = 0;
    uint8_t key_sync_u8 = 0;
    uint8_t sub_level_u8 = 0;
    int8_t ratio_i8 = 0;
    uint8_t reserved1_u8 = 0;
    uint8_t reserved2_u8 = 0;
    uint32_t fixed_freq_Hz_u32 = 0;
    std::array<uint32_t, 10> reserved_au32{};
};

// An envelope's stored settings.
struct EnvelopeRecord {
    uint64_t delay_u64 = 0;
    uint64_t attack_u64 = 0;
    uint64_t decay_u64 = 0;
    uint16_t sustain_u16 = 0;
    uint64_t release_u64 = 0;
    uint8_t amount_u8 = 0;
    std::array<uint32_t, 12> reserved_au32{};
};

// An oscillator's tuning.
struct TuningRecord {
    int8_t fine_i8 = 0;
    int8_t transpose_i8 = 0;
    std::array<uint32_t, 12> reserved_au32{};
};

// The eighteen pieces of the block, in its order.
struct Settings {
    std::array<OscillatorRecord, 4> oscillators;
    std::array<OscillatorRecord, 4> pwmLfos;
    std::array<OscillatorRecord, 4> freqLfos;
    std::array<EnvelopeRecord, 4> pwmEnvelopes;
    std::array<EnvelopeRecord, 4> freqEnvelopes;
    EnvelopeRecord filterEnvelope;
    EnvelopeRecord resonanceEnvelope;
    EnvelopeRecord vcaEnvelope;
    OscillatorRecord resonanceLfo;
    OscillatorRecord cutoffLfo;
    uint32_t synthesisModel = 0;
    uint8_t fmAlgorithm = 0;
    std::array<EnvelopeRecord, 4> outputEnvelopes;
    std::array<OscillatorRecord, 4> volumeLfos;
    std::array<TuningRecord, 4> tuning;
    uint8_t note = 0;
    uint32_t sampleWords = 0;
    uint32_t lengthMode = 0;
    uint32_t sampleRate = 0;
};

// Every field in place, padding written as 0.
Block encode(const Settings& settings);
// Every field from its place; padding bytes are not looked at.
Settings decode(const Block& block);
// Equal when every stored field is equal.
bool operator==(const Settings& a, const Settings& b);
inline bool operator!=(const Settings& a, const Settings& b)
{
    return !(a == b);
}

// What a read that delivered only `count` bytes of the block leaves: each field the bytes
// hold whole from them, every other field as in `current`.
Settings readOver(const Settings& current, const unsigned char* bytes, std::size_t count);

// The settings a fresh wave generator holds: the engine's initial settings after the
// dialog's first render (note 36, which sets the oscillators to 65406 mHz), 1000 words,
// fixed length, 41667 Hz; and the block a fresh program writes.
Settings defaultSettings();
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
