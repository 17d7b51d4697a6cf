/*
 * Converts the wave generator's settings to and from a fixed 2914-byte little-endian block, and
 * back again. The visit templates list every field and padding stretch in block order once.
 * Writer, Reader and FieldLister each walk that list through the same field/padding calls, so
 * writing, reading and the table of field starts always agree. encode and decode are built on
 * Writer and Reader, operator== compares encodings, and readOver uses the cached field starts to
 * keep a short read from half-changing any field.
 */
#include "core/files/wavegensettings.h"

#include <algorithm>
#include <type_traits>

namespace WaveGenSettings {
namespace {

// The block's layout, written once: every stored field and padding stretch of every
// piece in order, visited by the writer, the reader and the field list alike.
template <class Io, class Record>
void visitOscillator(Io& io, Record& r)
{
    io.field(r.waveform_e);
    io.field(r.freq_mHz_u32);
    io.field(r.pwm_u16);
    io.field(r.level_u8);
    // This pad byte puts the sync source at offset 12, and the three pad bytes below put the fixed
    // frequency at 32; the record then ends at 76 bytes, matching kOscillatorRecord.
    io.padding(1);
    io.field(r.sync_source_e);
    io.field(r.pwm_env_mode_e);
    io.field(r.freq_env_mode_e);
    io.field(r.key_sync_u8);
    io.field(r.sub_level_u8);
    io.field(r.ratio_i8);
    io.field(r.reserved1_u8);
    io.field(r.reserved2_u8);
    io.padding(3);
    io.field(r.fixed_freq_Hz_u32);
    for (auto& word : r.reserved_au32)
        io.field(word);
}

template <class Io, class Record>
void visitEnvelope(Io& io, Record& r)
{
    io.field(r.delay_u64);
    io.field(r.attack_u64);
    io.field(r.decay_u64);
    io.field(r.sustain_u16);
    // These two pad bytes put release at 28; the three after amount bring the reserved words to
    // 40, so the record ends at 88.
    io.padding(2);
    io.field(r.release_u64);
    io.field(r.amount_u8);
    io.padding(3);
    for (auto& word : r.reserved_au32)
        io.field(word);
}

template <class Io, class Record>
void visitTuning(Io& io, Record& r)
{
    io.field(r.fine_i8);
    io.field(r.transpose_i8);
    io.padding(2);
    for (auto& word : r.reserved_au32)
        io.field(word);
}

template <class Io, class S>
void visitSettings(Io& io, S& s)
{
    // The order of this walk is the block layout: moving or resizing any entry shifts every later
    // offset in the header. For example, four 76-byte oscillators end at 304, where kPwmLfos
    // starts.
    for (auto& r : s.oscillators)
        visitOscillator(io, r);
    for (auto& r : s.pwmLfos)
        visitOscillator(io, r);
    for (auto& r : s.freqLfos)
        visitOscillator(io, r);
    for (auto& r : s.pwmEnvelopes)
        visitEnvelope(io, r);
    for (auto& r : s.freqEnvelopes)
        visitEnvelope(io, r);
    visitEnvelope(io, s.filterEnvelope);
    visitEnvelope(io, s.resonanceEnvelope);
    visitEnvelope(io, s.vcaEnvelope);
    visitOscillator(io, s.resonanceLfo);
    visitOscillator(io, s.cutoffLfo);
    io.field(s.synthesisModel);
    io.field(s.fmAlgorithm);
    for (auto& r : s.outputEnvelopes)
        visitEnvelope(io, r);
    for (auto& r : s.volumeLfos)
        visitOscillator(io, r);
    for (auto& r : s.tuning)
        visitTuning(io, r);
    io.field(s.note);
    io.field(s.sampleWords);
    io.field(s.lengthMode);
    io.field(s.sampleRate);
}

class Writer
{
public:
    explicit Writer(Block& block) : m_block(block) {}
    template <class T>
    void field(const T& value)
    {
        // Bytes go out least significant first. A signed value is written through its unsigned
        // form, so an int8_t of -1 stores 0xFF.
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i, bits = static_cast<decltype(bits)>(bits >> 8))
            m_block[m_offset++] = static_cast<unsigned char>(bits & 0xFFu);
    }
    // There is no bounds check; the walk ends exactly at byte 2914 (sample rate at 2910, 4 bytes),
    // so the offset never passes the block.
    void padding(std::size_t bytes)
    {
        for (std::size_t i = 0; i < bytes; ++i)
            m_block[m_offset++] = 0;
    }

private:
    Block& m_block;
    std::size_t m_offset = 0;
};

class Reader
{
public:
    explicit Reader(const Block& block) : m_block(block) {}
    template <class T>
    void field(T& value)
    {
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<decltype(bits)>(bits | (static_cast<decltype(bits)>(m_block[m_offset++]) << (8 * i)));
        // This reassembles the bytes Writer produced, lowest byte first, and converts them back to
        // the field's own type.
        value = static_cast<T>(bits);
    }
    // Padding is skipped unread, so non-zero pad bytes in a file never reach Settings.
    void padding(std::size_t bytes) { m_offset += bytes; }

private:
    const Block& m_block;
    std::size_t m_offset = 0;
};

class FieldLister
{
public:
    template <class T>
    void field(const T&)
    {
        // Each field and each padding stretch gets its own entry; a reserved array adds one entry
        // per word.
        add(sizeof(T));
    }
    void padding(std::size_t bytes) { add(bytes); }
    std::vector<std::size_t> starts;

private:
    void add(std::size_t bytes)
    {
        starts.push_back(m_offset);
        m_offset += bytes;
    }
    std::size_t m_offset = 0;
};

// Initial values of the engine.
constexpr uint32_t kOscillatorFrequency = 65406; // note 36 in millihertz
constexpr uint32_t kLfoFrequency = 1000;         // 1 Hz
constexpr uint16_t kHalfPulseWidth = 16383;
constexpr uint8_t kFullLevel = 127;
constexpr int8_t kRatioUnchanged = 1;
constexpr uint32_t kFixedFrequency = 440;
constexpr uint16_t kFullSustain = 32767;
constexpr uint64_t kOutputRelease = 127;
constexpr uint64_t kVcaAttackRelease = 30;
constexpr uint32_t kModelAdditive = 4;
constexpr uint8_t kNoteC1 = 36;
constexpr uint32_t kInitialWords = 1000;
constexpr uint32_t kFixedLength = 0;
constexpr uint32_t kRate41667 = 2;

// Fields not set here keep the struct's zero defaults.
OscillatorRecord initialOscillator(uint32_t frequency, uint8_t level)
{
    OscillatorRecord r;
    r.freq_mHz_u32 = frequency;
    r.pwm_u16 = kHalfPulseWidth;
    r.level_u8 = level;
    r.ratio_i8 = kRatioUnchanged;
    r.fixed_freq_Hz_u32 = kFixedFrequency;
    return r;
}

EnvelopeRecord initialEnvelope(uint64_t attack, uint64_t release, uint8_t amount)
{
    EnvelopeRecord r;
    r.attack_u64 = attack;
    r.sustain_u16 = kFullSustain;
    r.release_u64 = release;
    r.amount_u8 = amount;
    return r;
}
} // namespace

Block encode(const Settings& settings)
{
    // Zero-initialised, although the walk overwrites every byte anyway.
    Block block{};
    Writer writer(block);
    visitSettings(writer, settings);
    return block;
}

Settings decode(const Block& block)
{
    Settings settings;
    Reader reader(block);
    visitSettings(reader, settings);
    return settings;
}

bool operator==(const Settings& a, const Settings& b)
{
    // The encoding holds every field and nothing else (padding is always 0).
    return encode(a) == encode(b);
}

Settings readOver(const Settings& current, const unsigned char* bytes, std::size_t count)
{
    // The copy starts from current's encoding, so bytes beyond the cut keep current's values. Only
    // whole fields are overwritten; for example, a count of 3 copies 0 bytes, and waveform stays
    // as in current.
    Block block = encode(current);
    const std::size_t whole = wholeFieldLength(count);
    std::copy(bytes, bytes + whole, block.begin());
    return decode(block);
}

Settings defaultSettings()
{
    Settings s;
    // All the four-element arrays are filled here. Only oscillator 0 starts at full level; the
    // others start silent.
    for (std::size_t i = 0; i < 4; ++i) {
        s.oscillators[i] = initialOscillator(kOscillatorFrequency, i == 0 ? kFullLevel : 0);
        s.pwmLfos[i] = initialOscillator(kLfoFrequency, 0);
        s.freqLfos[i] = initialOscillator(kLfoFrequency, 0);
        s.volumeLfos[i] = initialOscillator(kLfoFrequency, 0);
        s.pwmEnvelopes[i] = initialEnvelope(0, 0, 0);
        s.freqEnvelopes[i] = initialEnvelope(0, 0, 0);
        s.outputEnvelopes[i] = initialEnvelope(0, kOutputRelease, kFullLevel);
    }
    s.filterEnvelope = initialEnvelope(0, 0, 0);
    s.resonanceEnvelope = initialEnvelope(0, 0, 0);
    s.vcaEnvelope = initialEnvelope(kVcaAttackRelease, kVcaAttackRelease, kFullLevel);
    s.resonanceLfo = initialOscillator(kLfoFrequency, 0);
    s.cutoffLfo = initialOscillator(kLfoFrequency, 0);
    s.synthesisModel = kModelAdditive;
    s.fmAlgorithm = 0;
    // The tuning records start at transpose 0 and fine tune 0.
    s.note = kNoteC1;
    s.sampleWords = kInitialWords;
    s.lengthMode = kFixedLength;
    s.sampleRate = kRate41667;
    return s;
}

Block defaults()
{
    return encode(defaultSettings());
}

// Reads little-endian from offset; offset + 4 must not pass kBlockSize, since there is no check.
uint32_t readU32(const Block& block, std::size_t offset)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= uint32_t(block[offset + i]) << (8 * i);
    return value;
}

void writeU32(Block& block, std::size_t offset, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        block[offset + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFu);
}

const std::vector<std::size_t>& fieldStarts()
{
    // The list is built once, on first use, from a default Settings object; the offsets depend
    // only on the walk, not on the values.
    static const std::vector<std::size_t> starts = [] {
        FieldLister lister;
        Settings layout;
        visitSettings(lister, layout);
        return lister.starts;
    }();
    return starts;
}

std::size_t wholeFieldLength(std::size_t bytesRead)
{
    // Without this early return, exactly 2914 bytes would round down to 2910 and drop the sample
    // rate.
    if (bytesRead >= kBlockSize)
        return kBlockSize;
    // The last field that starts at or before the first byte missing is the one cut.
    const std::vector<std::size_t>& starts = fieldStarts();
    // starts[0] is 0, so upper_bound never returns begin and the step back is valid. For example,
    // with bytesRead 6 and starts 0, 4, 8, upper_bound finds 8 and the result is 4, because the
    // frequency at 4..7 is cut.
    return *(std::upper_bound(starts.begin(), starts.end(), bytesRead) - 1);
}
} // namespace WaveGenSettings
