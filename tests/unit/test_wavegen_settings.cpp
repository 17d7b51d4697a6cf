// The wave generator settings block: its byte layout on the engine's initial state, the
// codec's round trips, the fresh program's block, and the copy between the block's record
// and the engine's records.
#include "core/files/wavegensettings.h"
#include "support/synthstart.h"
#include "synth/enginesettings.h"
#include "synth/waverenderer.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace WaveGenSettings;

// Sets the four dialog fields (note, sample words, length mode and rate) on a copy of the given
// settings and returns it.
Settings withDialogFields(Settings s, uint8_t note, uint32_t words, uint32_t mode, uint32_t rate)
{
    s.note = note;
    s.sampleWords = words;
    s.lengthMode = mode;
    s.sampleRate = rate;
    return s;
}

// The padding: the bytes that encode sets to 0 whatever the block held.
std::vector<std::size_t> paddingBytes()
{
    Block full;
    full.fill(0xFF);
    const Block written = encode(decode(full));
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < kBlockSize; ++i)
        if (written[i] == 0)
            positions.push_back(i);
    return positions;
}

// The same seed always gives the same block. Each 32-bit draw is cut to its low byte.
Block randomBlock(unsigned seed)
{
    std::mt19937 random(seed);
    Block block;
    for (unsigned char& byte : block)
        byte = static_cast<unsigned char>(random());
    return block;
}

TEST(WaveGenSettingsCodec, TheEngineRightAfterInitialisationInItsPlaces)
{
    synthtest::startEngine();
    // The expected bytes are in little-endian order: 100000 mHz is A0 86 01 00, and 1000 words are
    // E8 03 00 00.
    const Block block = encode(withDialogFields(EngineSettings::capture(), 36, 1000, 0, 2));
    const struct {
        const char* what;
        std::size_t offset;
        std::vector<unsigned char> bytes;
    } places[] = {
        {"oscillator 1 waveform: saw", 0, {0, 0, 0, 0}},
        {"oscillator 1 frequency: 100,000 mHz", 4, {0xA0, 0x86, 0x01, 0x00}},
        {"oscillator 1 output envelope sustain", 2061, {0xFF, 0x7F}},
        {"oscillator 1 output envelope release", 2065, {0x7F, 0, 0, 0, 0, 0, 0, 0}},
        {"oscillator 1 output envelope amount", 2073, {0x7F}},
        {"VCA envelope attack", 1800, {0x1E}},
        {"model additive", 2032, {4, 0, 0, 0}},
        {"note", 2901, {36}},
        {"sample words", 2902, {0xE8, 0x03, 0, 0}},
        {"rate", 2910, {2, 0, 0, 0}},
    };
    for (const auto& place : places)
        for (std::size_t i = 0; i < place.bytes.size(); ++i)
            EXPECT_EQ(block[place.offset + i], place.bytes[i]) << place.what << " byte " << i;
    const std::vector<std::size_t> padding = paddingBytes();
    // 18 * 4 + 15 * 5 + 4 * 2 makes 155 padding bytes, and the engine's block must hold 0 in every
    // one.
    EXPECT_EQ(padding.size(), 18u * 4 + 15u * 5 + 4u * 2) << "oscillator, envelope and tuning records";
    for (std::size_t position : padding)
        EXPECT_EQ(block[position], 0) << position;
}

TEST(WaveGenSettingsCodec, DecodingWhatWasEncodedGivesTheSameSettings)
{
    synthtest::startEngine();
    const Settings engine = withDialogFields(EngineSettings::capture(), 36, 1000, 0, 2);
    EXPECT_TRUE(decode(encode(engine)) == engine);
    for (unsigned seed : {1u, 2u, 3u}) {
        // A random block decodes to settings that must also survive an encode and decode
        // unchanged.
        const Settings any = decode(randomBlock(seed));
        EXPECT_TRUE(decode(encode(any)) == any) << seed;
    }
}

TEST(WaveGenSettingsCodec, ABlockTheProgramWroteReadsBackAndWritesAgainByteForByte)
{
    EXPECT_EQ(encode(decode(defaults())), defaults());
    for (unsigned seed : {4u, 5u}) {
        // The first pass zeroes the padding, and after that, encoding and decoding again must give
        // the same bytes.
        const Block written = encode(decode(randomBlock(seed))); // padding now 0
        EXPECT_EQ(encode(decode(written)), written) << seed;
    }
}

TEST(WaveGenSettingsCodec, FieldsLandInTheirDocumentedPlaces)
{
    Settings s;
    s.oscillators[3].ratio_i8 = -7;
    s.oscillators[3].sub_level_u8 = 99;
    s.volumeLfos[2].freq_mHz_u32 = 0x01020304;
    s.outputEnvelopes[1].release_u64 = 0x0102030405060708ull;
    s.tuning[3].transpose_i8 = -30;
    s.tuning[0].fine_i8 = 50;
    s.cutoffLfo.level_u8 = 77;
    s.fmAlgorithm = 13;
    const Block b = encode(s);
    // Signed fields are stored as two's complement, so -7 is 0xF9 and -30 is 0xE2. The 64-bit
    // release is stored low byte first.
    EXPECT_EQ(b[kOscillators + 3 * kOscillatorRecord + kRatio], 0xF9);
    EXPECT_EQ(b[kOscillators + 3 * kOscillatorRecord + kSubLevel], 99);
    EXPECT_EQ(readU32(b, kVolumeLfos + 2 * kOscillatorRecord + kFrequencyMilliHz), 0x01020304u);
    EXPECT_EQ(b[kOutputEnvelopes + kEnvelopeRecord + kRelease], 0x08);
    EXPECT_EQ(b[kOutputEnvelopes + kEnvelopeRecord + kRelease + 7], 0x01);
    EXPECT_EQ(b[kTuning + 3 * kTuningRecord + kTranspose], 0xE2);
    EXPECT_EQ(b[kTuning + kFine], 50);
    EXPECT_EQ(b[kFilterLfos + kOscillatorRecord + kLevel], 77) << "the cutoff LFO follows the resonance LFO";
    EXPECT_EQ(b[kFmAlgorithm], 13);
}

// The block a fresh program writes is exactly the engine's state after its start and the
// dialog's first render of note 36, so the two cannot drift apart.
TEST(WaveGenSettingsCodec, DefaultsAreTheEngineAfterTheFirstRender)
{
    synthtest::startEngine();
    WaveRenderer renderer;
    std::vector<uint16_t> buffer(WaveRenderer::kBufferWords);
    const uint32_t words = renderer.render(buffer.data(), 1000, WaveRenderer::LENGTH_FIXED, 36);
    const Block fresh = encode(withDialogFields(EngineSettings::capture(), 36, words, 0, 2));
    EXPECT_EQ(fresh, defaults());
}

// readOver takes a field from the file only if the read covered all of it. A read of kSampleWords
// + 3 bytes stops before the 4-byte sample words field, and 2067 stops at 2065, the start of the
// 8-byte release. Every other byte comes from current.
TEST(WaveGenSettingsCodec, AShortReadTakesOnlyTheWholeFields)
{
    const Settings current = defaultSettings();
    const Block file = randomBlock(9);
    const struct {
        std::size_t read, whole;
    } cuts[] = {{0, 0}, {kSampleWords + 3, kSampleWords}, {2067, 2065}, {kBlockSize, kBlockSize}};
    for (const auto& cut : cuts) {
        const Block result = encode(readOver(current, file.data(), cut.read));
        const Block fromFile = encode(decode(file));
        const Block kept = encode(current);
        for (std::size_t i = 0; i < kBlockSize; ++i)
            ASSERT_EQ(result[i], i < cut.whole ? fromFile[i] : kept[i]) << cut.read << " at " << i;
    }
}

TEST(WaveGenEngineSettings, WhatIsAppliedToTheEngineIsCapturedBackUnchanged)
{
    synthtest::startEngine();
    // The dialog fields are set to 0, so that capture can be compared against the whole decoded
    // settings.
    const Settings any = withDialogFields(decode(randomBlock(11)), 0, 0, 0, 0);
    EngineSettings::apply(any);
    EXPECT_TRUE(EngineSettings::capture() == any);
    // Spot checks that apply wrote the engine's own records, not only something capture reads
    // back.
    EXPECT_EQ(DCO_dco_set_as[2].waveform_e, any.oscillators[2].waveform_e);
    EXPECT_EQ(DCO_vcf_lfo_s.cutoffmod_set_s.freq_mHz_u32, any.cutoffLfo.freq_mHz_u32);
    EXPECT_EQ(DADSR_vcamod_data_s.release_u64, any.vcaEnvelope.release_u64);
    EXPECT_EQ(SYNENG_dco_set_as[1].fine_i8, any.tuning[1].fine_i8);
    EXPECT_EQ(uint32_t(DCO_synmode_e), any.synthesisModel);
}

} // namespace
