// The synthesis engine, layer by layer: note table, envelopes, oscillators and LFOs, the
// models and FM operators, key-on tuning and the tick.
#include "support/synthstart.h"
#include "synth/dcosteps.h"
#include "synth/freqlookup.h"
#include "synth/waverenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using synthtest::startEngine;

// ---- Note table ---------------------------------------------------------------------

TEST(SynthFrequencyTable, GivesTheNoteFrequencyAndReadsNote126AboveIt)
{
    // Frequencies are in millihertz. Notes 126, 127 and 255 all return note 126's value, so
    // nothing above the table is read.
    const struct {
        uint8_t note;
        uint32_t mHz;
    } rows[] = {{0, 8176}, {1, 8662}, {60, 261626}, {69, 440000}, {126, 11839822}, {127, 11839822}, {255, 11839822}};
    for (const auto& row : rows)
        EXPECT_EQ(FREQ_u32GetFreq(row.note), row.mHz) << int(row.note);
    EXPECT_EQ(FREQ_table_mHz_u32[127], 12543854u) << "stored, though never returned";
}

// ---- Envelopes ----------------------------------------------------------------------

DADSR_data_t envelope(uint64_t attack, uint64_t decay, uint16_t sustain, uint8_t amount)
{
    // Value-initialised, so every field not passed here starts at zero.
    DADSR_data_t data{};
    data.attack_u64 = attack;
    data.decay_u64 = decay;
    data.sustain_u16 = sustain;
    data.amount_u8 = amount;
    return data;
}

TEST(SynthEnvelope, AmountZeroFreezesItWithOutputZero)
{
    // With amount 0 the output reads 0 on every tick. That holds even though it started at 500,
    // and neither the state nor the tick count moves.
    DADSR_data_t data = envelope(3, 2, 32767, 0);
    DADSR_rt_t rt{};
    rt.output_f = 500.0f;
    DADSRH_vKeyOnEvent(&data, &rt);
    for (int tick = 0; tick < 50; ++tick) {
        DADSRH_vHandlerDADSR(&data, &rt);
        EXPECT_EQ(rt.output_f, 0.0f);
    }
    EXPECT_EQ(rt.state_e, DADSR_ATTACK);
    EXPECT_EQ(rt.tick_cnt_u64, 0u);
}

TEST(SynthEnvelope, AttackOneRisesOverSixteenTicksAsAParabola)
{
    // Attack 1 lasts 16 ticks. At tick c the output is 32767 * c² / 256, reaching full and decay
    // on tick 16.
    DADSR_data_t data = envelope(1, 0, 32767, 127);
    DADSR_rt_t rt{};
    DADSRH_vKeyOnEvent(&data, &rt);
    EXPECT_EQ(rt.state_e, DADSR_ATTACK);
    for (uint64_t c = 1; c <= 15; ++c) {
        DADSRH_vHandlerDADSR(&data, &rt);
        EXPECT_NEAR(rt.output_f, 32767.0 * double(c * c) / 256.0, 0.01) << c;
        EXPECT_EQ(rt.state_e, DADSR_ATTACK);
    }
    // A second key-on restarts the attack from its first tick: 32767 / 256 = 127.99609.
    DADSRH_vKeyOnEvent(&data, &rt);
    DADSRH_vHandlerDADSR(&data, &rt);
    EXPECT_FLOAT_EQ(rt.output_f, 127.99609f);
    for (int c = 2; c <= 16; ++c)
        DADSRH_vHandlerDADSR(&data, &rt);
    EXPECT_EQ(rt.output_f, 32767.0f);
    EXPECT_EQ(rt.state_e, DADSR_DECAY);
}

TEST(SynthEnvelope, TheInitialOutputEnvelopeIsFullFromTheFirstTick)
{
    // After engine start and one key-on, one pass of the control envelopes already gives every
    // oscillator's output envelope full level 32767.
    startEngine();
    DADSRH_vKeyOn();
    DADSRH_vHandleCtrlEnvs();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DADSRH_u16GetOutput(&DADSR_dcoout_rt_as[i]), 32767.0f) << i;
}

TEST(SynthEnvelope, ADecayValueAboveFullReadsZeroWhenTheSustainIsAboveIt)
{
    // The sustain 40000 lies above full. For the 16 ticks of decay 1 the output reads 0, then the
    // envelope enters sustain with value_f left at 40000.
    DADSR_data_t data = envelope(0, 1, 40000, 127);
    DADSR_rt_t rt{};
    DADSRH_vKeyOnEvent(&data, &rt);
    for (int c = 1; c <= 16; ++c) {
        DADSRH_vHandlerDADSR(&data, &rt);
        EXPECT_EQ(rt.output_f, 0.0f) << c;
    }
    EXPECT_EQ(rt.state_e, DADSR_SUSTAIN);
    DADSRH_vHandlerDADSR(&data, &rt);
    EXPECT_FLOAT_EQ(rt.value_f, 40000.0f) << "the sustain itself is not limited";
}

TEST(SynthEnvelope, ReleaseZeroDropsToZeroOnTheFirstTickAfterKeyOff)
{
    DADSR_data_t data = envelope(0, 0, 32767, 127);
    DADSR_rt_t rt{};
    DADSRH_vKeyOnEvent(&data, &rt);
    DADSRH_vHandlerDADSR(&data, &rt);
    ASSERT_EQ(rt.output_f, 32767.0f);
    // Key-off records the current output as the level the release starts from. With release 0 the
    // next tick reads 0 and the state becomes off.
    DADSRH_vKeyOffEvent(&rt);
    EXPECT_EQ(rt.release_start_f, 32767.0f);
    DADSRH_vHandlerDADSR(&data, &rt);
    EXPECT_EQ(rt.output_f, 0.0f);
    EXPECT_EQ(rt.state_e, DADSR_OFF);
}

// ---- Pulse width and frequency rules ------------------------------------------------

TEST(SynthOscillator, PulseWidthKeepsWithinItsRange)
{
    const struct {
        uint16_t given, stored;
    } cases[] = {{0, 344}, {32767, 32423}, {65535, 32423}, {100, 100}, {343, 343}, {32766, 32766}};
    for (const auto& c : cases) {
        DCO_set_t set{};
        DCO_rt_t rt{};
        rt.next_period_f = 100.0f;
        DCO_vSetPWM(&rt, &set, c.given);
        EXPECT_EQ(set.pwm_u16, c.stored) << c.given;
        EXPECT_FLOAT_EQ(rt.next_pw_f, 100.0f * float(c.stored) / 32767.0f);
    }
}

TEST(SynthOscillator, FrequencyRuleStoresByTheRatio)
{
    const struct {
        const char* what;
        int8_t ratio;
        uint32_t given, stored;
    } cases[] = {
        {"unchanged, floored at 5 mHz", 1, 4, 5},
        {"fixed frequency whatever was given", 0, 123456, 440000},
        {"divided", -3, 100000, 33333},
        {"multiplied", 2, 100000, 200000},
        {"minus 128 gives 0, floored", -128, 100000, 5},
    };
    for (const auto& c : cases) {
        DCO_set_t set{};
        DCO_rt_t rt{};
        set.ratio_i8 = c.ratio;
        set.fixed_freq_Hz_u32 = 440;
        DCO_vSetFreq(&rt, &set, c.given, 41667);
        EXPECT_EQ(set.freq_mHz_u32, c.stored) << c.what;
    }
}

TEST(SynthOscillator, PeriodAndSubPeriodFollowTheFrequency)
{
    DCO_set_t set{};
    DCO_rt_t rt{};
    set.ratio_i8 = 1;
    set.pwm_u16 = 16383;
    // Period in samples = rate * 1000 / mHz = 41667000 / 100000 = 416.67. The sub-period is twice
    // that, and the width is the period scaled by 16383 / 32767.
    DCO_vSetFreq(&rt, &set, 100000, 41667);
    EXPECT_NEAR(rt.next_period_f, 416.67, 0.005);
    EXPECT_NEAR(rt.next_sub_period_f, 833.34, 0.005);
    EXPECT_FLOAT_EQ(rt.next_pw_f, rt.next_period_f * 16383.0f / 32767.0f);
}

// A period below one sample never wraps back: every period is at least one sample and
// a sub-period at least two.
TEST(SynthOscillator, PeriodsBelowOneSampleAreHeldAtOne)
{
    const struct {
        const char* what;
        int8_t ratio;
        uint32_t fixedHz, given;
    } cases[] = {{"ratio 127 at note 126", 127, 440, 11839822}, {"fixed 4 MHz", 0, 4000000, 1000}};
    for (const auto& c : cases) {
        DCO_set_t set{};
        DCO_rt_t rt{};
        set.ratio_i8 = c.ratio;
        set.fixed_freq_Hz_u32 = c.fixedHz;
        DCO_vSetFreq(&rt, &set, c.given, 41667);
        EXPECT_EQ(rt.next_period_f, 1.0f) << c.what;
        EXPECT_EQ(rt.next_sub_period_f, 2.0f) << c.what;
    }
}

TEST(SynthOscillator, ReloadKeepsAStoredFrequencyThatARatioAlreadyScaled)
{
    startEngine();
    DCO_dco_set_as[1].ratio_i8 = 2;
    DCO_dco_set_as[1].freq_mHz_u32 = 200000;
    DCO_volmod_set_as[2].ratio_i8 = -4;
    DCO_volmod_set_as[2].freq_mHz_u32 = 250;
    // A fixed frequency (ratio 0) still replaces what was stored.
    DCO_freqmod_set_as[3].ratio_i8 = 0;
    DCO_freqmod_set_as[3].fixed_freq_Hz_u32 = 3;
    DCO_freqmod_set_as[3].freq_mHz_u32 = 1000;
    // Reloading three times must not multiply or divide the stored frequency again. The oscillator
    // period stays 41667000 / 200000 = 208.335.
    for (int reload = 0; reload < 3; ++reload)
        DCO_vUpdateRuntime();
    EXPECT_EQ(DCO_dco_set_as[1].freq_mHz_u32, 200000u);
    EXPECT_NEAR(DCO_dco_rt_as[1].next_period_f, 41667000.0 / 200000.0, 0.001);
    EXPECT_EQ(DCO_volmod_set_as[2].freq_mHz_u32, 250u);
    EXPECT_EQ(DCO_freqmod_set_as[3].freq_mHz_u32, 3000u);
    // Fixed 3 Hz is stored as 3000 mHz. The frequency-modulation rate is 4166, so its period is
    // 4166000 / 3000 ≈ 1388.67.
    EXPECT_NEAR(DCO_freqmod_rt_as[3].period_f, 4166.0 / 3.0, 0.01) << "at a tenth of the rate";
    // Key-on still applies the ratio to the note.
    SYNENG_vKeyOn(69, 127);
    // Note 69 is 440000 mHz, and ratio 2 doubles it.
    EXPECT_EQ(DCO_dco_set_as[1].freq_mHz_u32, 880000u);
}

// ---- Waveforms ----------------------------------------------------------------------

DCO_rt_t runningAt(float period)
{
    // Current and next period are equal, so a wrap keeps the same period.
    DCO_rt_t rt{};
    rt.period_f = period;
    rt.next_period_f = period;
    return rt;
}

TEST(SynthOscillator, SawOfPeriodFourRisesThenWraps)
{
    DCO_set_t set{};
    set.waveform_e = DCO_SAW;
    DCO_rt_t rt = runningAt(4.0f);
    // The value is phase * 65534 / period - 32768: phase 0, 1, 2, 3 give -32768, -16384.5, -1 and
    // 16382.5, then phase 4 wraps back to 0.
    const float expected[] = {-32768.0f, -16384.5f, -1.0f, 16382.5f, -32768.0f};
    for (float value : expected)
        EXPECT_EQ(DCO_i16GetNextValue(&rt, &set, nullptr, nullptr), value);
}

TEST(SynthOscillator, NoiseHoldsEachValueForAPeriodDependentCount)
{
    const struct {
        float period;
        int samplesPerValue;
    } cases[] = {{100.0f, 2}, {511.0f, 2}, {1024.0f, 3}};
    for (const auto& c : cases) {
        DCO_set_t set{};
        set.waveform_e = DCO_NOISE;
        DCO_rt_t rt = runningAt(c.period);
        randSeed = DCO_RAND_SEED_AT_START;
        std::vector<float> values;
        for (int i = 0; i < 12 * c.samplesPerValue; ++i)
            values.push_back(DCO_i16GetNextValue(&rt, &set, nullptr, nullptr));
        // Counting from 0 the first value is held; every n-th sample after it draws anew.
        const std::size_t n = std::size_t(c.samplesPerValue);
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (i % n == n - 1)
                EXPECT_NE(values[i], values[i - 1]) << c.period << " at " << i;
            else
                EXPECT_EQ(values[i], values[i - 1]) << c.period << " at " << i;
        }
    }
}

TEST(SynthOscillator, NoiseFollowsItsGeneratorAcrossCalls)
{
    randSeed = DCO_RAND_SEED_AT_START;
    const uint32_t first = DCO_u32GenerateRandomNumber();
    // Each draw is seed * 196314165 + 907633515 in 32-bit unsigned arithmetic, starting from a
    // seed equal to 22222. The second draw uses the first as its seed.
    EXPECT_EQ(first, 22222u * 196314165u + 907633515u);
    EXPECT_EQ(DCO_u32GenerateRandomNumber(), first * 196314165u + 907633515u);
}

TEST(SynthOscillator, SubOscillatorSoundsAtPeriodZero)
{
    DCO_set_t set{};
    set.waveform_e = DCO_SAW;
    set.sub_level_u8 = 128;
    DCO_rt_t rt{};
    rt.period_f = 0.0f;
    rt.next_period_f = 10.0f;
    rt.sub_period_f = 20.0f;
    rt.next_sub_period_f = 20.0f;
    // With period_f 0 the main wave adds nothing. The sub-oscillator at phase 0 of 20 is in its
    // high half, giving 32767 * 128 / 256.
    EXPECT_FLOAT_EQ(DCO_i16GetNextValue(&rt, &set, nullptr, nullptr), float(128 * 32767) / 256.0f);
    rt.period_f = 0.0f;
    // Phase 15 of 20 is in the low half, giving -128 * level 128 = -16384.
    rt.sub_phase_f = 15.0f;
    EXPECT_FLOAT_EQ(DCO_i16GetNextValue(&rt, &set, nullptr, nullptr), -128.0f * 128.0f);
}

TEST(SynthOscillator, AVolumeLfoAboveDepthZeroHalvesTheAverageLevel)
{
    DCO_set_t set{};
    set.waveform_e = DCO_PULSE;
    DCO_set_t lfo{};
    DCO_rt_t rt = runningAt(100.0f);
    rt.pw_f = 1000.0f; // always high: 32767
    lfo.level_u8 = 0;
    rt.volmod_f = 5000.0f;
    // The width 1000 exceeds the period 100, so the pulse stays at 32767 and the value shows only
    // the volume scaling.
    EXPECT_EQ(DCO_i16GetNextValue(&rt, &set, nullptr, &lfo), 32767.0f) << "depth 0: not scaled at all";
    lfo.level_u8 = 1;
    rt.volmod_f = 0.0f;
    EXPECT_EQ(DCO_i16GetNextValue(&rt, &set, nullptr, &lfo), 32767.0f / 2.0f);
}

TEST(SynthOscillator, BelowTenHertzOnlyTheFirstCycleRunsAtTheNoteFrequency)
{
    startEngine();
    WaveRenderer::resetSynth();
    SYNENG_vKeyOn(0, 127);
    DCO_i32GetDCOsOutput();
    // Note 0 is 8176 mHz, giving a first period of 41667000 / 8176 ≈ 5096.3 samples. The next
    // period is held at 4166.7, which is 10 Hz.
    EXPECT_NEAR(DCO_dco_rt_as[0].period_f, 41667000.0 / 8176.0, 0.01) << "first cycle at 8.176 Hz";
    EXPECT_NEAR(DCO_dco_rt_as[0].next_period_f, 4166.7, 0.01) << "every later one at 10 Hz";
}

// ---- Models -------------------------------------------------------------------------

// A value through a full output envelope, as the oscillator step forms it.
float enveloped(float v)
{
    // Same operation order as the engine, so an exact float comparison holds.
    return (32767.0f * v) / 32767.0f;
}

// Every oscillator returns 32767: a pulse whose threshold lies beyond its period, with a
// full output envelope.
void allOscillatorsAtFull(uint8_t levels[4])
{
    // A width of 1.0e6 exceeds any period used, so each pulse stays high.
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].waveform_e = DCO_PULSE;
        DCO_dco_set_as[i].level_u8 = levels[i];
        DCO_dco_rt_as[i].pw_f = 1.0e6f;
        DADSR_dcoout_rt_as[i].output_f = 32767.0f;
    }
}

TEST(SynthModels, RingModOfFourGivesItsExactValues)
{
    const struct {
        uint8_t levels[4];
        float out;
    } cases[] = {{{127, 0, 0, 0}, 130044.03125f},
                 {{127, 127, 0, 0}, 129024.125f},
                 {{127, 127, 127, 0}, 128012.21875f},
                 {{127, 127, 127, 127}, 127008.25f}};
    for (const auto& c : cases) {
        startEngine();
        DCO_synmode_e = DCO_RING_1234;
        uint8_t levels[4] = {c.levels[0], c.levels[1], c.levels[2], c.levels[3]};
        allOscillatorsAtFull(levels);
        // The comparison is exact, so any change in the order of the ring-modulation arithmetic
        // shows up here.
        EXPECT_EQ(DCO_i32GetDCOsOutput(), c.out);
    }
}

TEST(SynthModels, XorReadsTheLowSixteenBitsAsSigned)
{
    // The float is truncated toward zero to a 32-bit integer, saturating at 2^31 - 1. The operands
    // are XORed and the low 16 bits read as signed: 131068 is 0x1FFFC, whose low half 0xFFFC reads
    // -4, and 0x7FFF ^ 0x8000 = 0xFFFF reads -1.
    EXPECT_EQ(DCO_xorCombine(131068.0f, 0.0f), -4.0f);
    EXPECT_EQ(DCO_xorCombine(-1.9f, 0.0f), -1.0f) << "truncated toward zero";
    EXPECT_EQ(DCO_xorCombine(0x7FFF, 0x8000), -1.0f);
    EXPECT_EQ(DCO_xorCombine(1.0e20f, 0.0f), -1.0f) << "saturated to 2^31 - 1, low bits 0xFFFF";
    // A NaN operand acts as 0, so 0 XOR 5 leaves 5.
    EXPECT_EQ(DCO_xorCombine(std::nanf(""), 5.0f), 5.0f);
}

TEST(SynthModels, AdditiveWithTheInitialSettingsIsOscillatorOneScaled)
{
    startEngine();
    ASSERT_EQ(DCO_synmode_e, DCO_ADDITIVE);
    DADSR_dcoout_rt_as[0].output_f = 32767.0f;
    DCO_dco_rt_as[0].period_f = 10.0f;
    DCO_dco_rt_as[0].phase_f = 5.0f;
    // Saw at phase 5 of period 10 through a full envelope. The initial mix scales oscillator 1 by
    // level 127 / 128.
    const float saw = enveloped((5.0f * 65534.0f) / 10.0f - 32768.0f);
    EXPECT_EQ(DCO_i32GetDCOsOutput(), (saw * 127.0f) / 128.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(DCO_dco_rt_as[i].period_f, 416.67, 0.01) << "stepped though silent: " << i;
}

TEST(SynthModels, RingModOfTwoSkipsOscillatorTwoAtLevelZero)
{
    startEngine();
    DCO_synmode_e = DCO_RING_12;
    DCO_dco_set_as[1].level_u8 = 0;
    DCO_dco_set_as[2].level_u8 = 64;
    for (int i = 0; i < 4; ++i) {
        DCO_dco_rt_as[i].period_f = 100.0f;
        DCO_dco_rt_as[i].phase_f = 10.0f;
        DADSR_dcoout_rt_as[i].output_f = 32767.0f;
    }
    const float saw = enveloped((10.0f * 65534.0f) / 100.0f - 32768.0f);
    const float out = DCO_i32GetDCOsOutput();
    // The expected output adds a 64 / 128 term and a 127 / 128 term of the same saw value.
    EXPECT_EQ(out, (saw * 64.0f) / 128.0f + (127.0f * saw) / 128.0f);
    EXPECT_EQ(DCO_dco_rt_as[1].phase_f, 10.0f) << "oscillator 2 did not advance";
    // Oscillators not skipped advance by one sample per call, from phase 10 to 11.
    EXPECT_EQ(DCO_dco_rt_as[0].phase_f, 11.0f);
    EXPECT_EQ(DCO_dco_rt_as[3].phase_f, 11.0f);
}

TEST(SynthModels, AnFmAlgorithmBeyondThirteenIsSilentAndStill)
{
    startEngine();
    DCO_synmode_e = DCO_FM;
    DCO_fm_algorithm_u8 = 14;
    for (int i = 0; i < 4; ++i) {
        DCO_dco_rt_as[i].period_f = 100.0f;
        DCO_dco_rt_as[i].phase_f = 3.0f;
    }
    // Ten calls with algorithm 14 must each output 0 without advancing any phase.
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(DCO_i32GetDCOsOutput(), 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DCO_dco_rt_as[i].phase_f, 3.0f);
}

TEST(SynthModels, AnOperatorModulatedByAQuarterShiftsItsPhase)
{
    const struct {
        DCO_waveform_t waveform;
        float phase, m, expected;
    } cases[] = {
        // A sine: m 16384 is half its period, 180°.
        {DCO_SINE, 10.0f, 16384.0f, float(std::sin(double((10.0f * 360.0f) / 100.0f + 180.0f) * 3.141592653589793 / 180.0)) * 65534.0f},
        // A saw: m 16384 is a quarter period.
        {DCO_SAW, 10.0f, 16384.0f, (35.0f * 65534.0f) / 100.0f - 32768.0f},
        {DCO_SAW, 90.0f, 16384.0f, (15.0f * 65534.0f) / 100.0f - 32768.0f},
        {DCO_SAW, 10.0f, -16384.0f, (85.0f * 65534.0f) / 100.0f - 32768.0f},
        {DCO_PULSE, 10.0f, 65536.0f, 32767.0f},
    };
    // m is measured so that 65536 is one full period. On a saw of period 100, 16384 adds 25: phase
    // 10 reads 35, 90 wraps to 15, and -16384 takes 10 to 85. For the pulse, 65536 returns to
    // phase 10, below the width 50, so it is high.
    for (const auto& c : cases) {
        DCO_set_t set{};
        set.waveform_e = c.waveform;
        DCO_rt_t rt = runningAt(100.0f);
        rt.phase_f = c.phase;
        rt.pw_f = 50.0f;
        EXPECT_FLOAT_EQ(DCO_i16GetNextFMValue(&rt, &set, c.m, nullptr, nullptr), c.expected) << int(c.waveform);
        EXPECT_EQ(rt.phase_f, c.phase + 1.0f) << "the stored phase never includes m";
    }
}

TEST(SynthModels, FeedbackZeroLeavesAlgorithmEightsOperatorUnmodulated)
{
    startEngine();
    DCO_synmode_e = DCO_FM;
    DCO_fm_algorithm_u8 = 8;
    DCO_fm_feedback_u8 = 0;
    DCO_fm_feedback_sig_i16 = 1234.0f;
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].level_u8 = 127;
        DADSR_dcoout_rt_as[i].output_f = 32767.0f;
    }
    // With feedback 0 one pass clears the preset feedback signal to 0 rather than keeping 1234.
    DCO_i32GetDCOsOutput();
    EXPECT_EQ(DCO_fm_feedback_sig_i16, 0.0f);
    DCO_fm_feedback_u8 = 127;
    for (int tick = 0; tick < 100; ++tick)
        DCO_i32GetDCOsOutput();
    EXPECT_NE(DCO_fm_feedback_sig_i16, 0.0f) << "fed back from carrier 1";
}

// Every model and algorithm stays finite and in step for a second, with the heaviest
// modulation the pages allow.
TEST(SynthModels, EveryModelAndAlgorithmRunsWithFullModulation)
{
    for (const synthtest::ModelCase& c : synthtest::everyModelAndAlgorithm()) {
        startEngine();
        synthtest::selectModel(c);
        synthtest::heaviestVoice();
        DCO_dco_set_as[0].waveform_e = DCO_SAW;
        DCO_dco_set_as[1].waveform_e = DCO_TRIANGLE;
        DCO_dco_set_as[2].waveform_e = DCO_PULSE;
        SYNENG_vKeyOn(60, 127);
        // 41667 ticks, one second at the engine's rate. A phase must never reach a period plus one
        // sample.
        for (int tick = 0; tick < 41667; ++tick) {
            SYNENG_vHandler();
            for (int i = 0; i < 4; ++i)
                ASSERT_LT(DCO_dco_rt_as[i].phase_f, DCO_dco_rt_as[i].period_f + 1.0f) << c.name << ", oscillator " << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(std::isfinite(DCO_dco_rt_as[i].prev_out_f)) << c.name;
    }
}

// Whatever modulation reaches an operator, its step ends at once: a value that is not
// finite counts as 0, and one many periods away wraps as one a period or so away does.
TEST(SynthModels, AnOperatorWrapsAnyModulationInBoundedSteps)
{
    // A thousand whole periods plus a quarter must read like a quarter, so the saw at phase 10
    // reads phase 35, the value checked below.
    const float far = 65536.0f * 1000.0f + 16384.0f; // a thousand periods and a quarter
    const float beyond[] = {INFINITY, -INFINITY, NAN, 1.0e30f, -1.0e30f, far};
    for (const DCO_waveform_t waveform : {DCO_SAW, DCO_TRIANGLE, DCO_PULSE, DCO_SINE}) {
        for (const float m : beyond) {
            DCO_set_t set{};
            set.waveform_e = waveform;
            DCO_rt_t rt = runningAt(100.0f);
            rt.phase_f = 10.0f;
            rt.pw_f = 50.0f;
            const float v = DCO_i16GetNextFMValue(&rt, &set, m, nullptr, nullptr);
            EXPECT_TRUE(std::isfinite(v)) << int(waveform) << ", m " << m;
            // Whatever m is, the stored phase advances by exactly one sample.
            EXPECT_EQ(rt.phase_f, 11.0f);
        }
    }
    DCO_set_t saw{};
    DCO_rt_t rt = runningAt(100.0f);
    rt.phase_f = 10.0f;
    EXPECT_EQ(DCO_i16GetNextFMValue(&rt, &saw, far, nullptr, nullptr), (35.0f * 65534.0f) / 100.0f - 32768.0f);
    rt.phase_f = 10.0f;
    EXPECT_EQ(DCO_i16GetNextFMValue(&rt, &saw, NAN, nullptr, nullptr), -32768.0f) << "read as phase 0";
}

// ---- A damaged settings block --------------------------------------------------------

// Output envelopes only a damaged settings block holds: a sustain above full and a decay
// so long that its curve passes the float range.
void decayBeyondTheFloatRange()
{
    for (DADSR_data_t& data : DADSR_dcoout_data_as) {
        // Applied to all four output envelopes, so every oscillator sees the same decay.
        data.sustain_u16 = 65535;
        data.decay_u64 = uint64_t(1) << 28;
    }
}

TEST(SynthDamagedSettings, ADecayBeyondTheFloatRangeReadsZero)
{
    startEngine();
    decayBeyondTheFloatRange();
    DADSRH_vKeyOn();
    // Through 100 ticks each envelope stays in decay and its output reads 0 on every tick.
    for (int tick = 0; tick < 100; ++tick) {
        DADSRH_vHandleCtrlEnvs();
        for (const DADSR_rt_t& rt : DADSR_dcoout_rt_as) {
            ASSERT_EQ(rt.state_e, DADSR_DECAY);
            ASSERT_EQ(rt.output_f, 0.0f) << "tick " << tick;
        }
    }
}

TEST(SynthDamagedSettings, EveryModelAndAlgorithmRendersADecayBeyondTheFloatRange)
{
    WaveRenderer renderer;
    std::vector<uint16_t> buffer(WaveRenderer::kBufferWords);
    for (const synthtest::ModelCase& c : synthtest::everyModelAndAlgorithm()) {
        startEngine();
        synthtest::selectModel(c);
        decayBeyondTheFloatRange();
        for (DCO_set_t& oscillator : DCO_dco_set_as)
            oscillator.level_u8 = 127;
        DCO_vUpdateRuntime();
        // Every rendered word must lie in 0 to 4095 for every model and algorithm.
        ASSERT_EQ(renderer.render(buffer.data(), 2000, WaveRenderer::LENGTH_FIXED, 60), 2000u) << c.name;
        for (uint32_t i = 0; i < 2000; ++i)
            ASSERT_LE(buffer[i], 4095) << c.name << ", word " << i;
    }
}

// ---- Key-on tuning ------------------------------------------------------------------

TEST(SynthKeyOn, TransposeAndFineTuneSetEachOscillatorsFrequency)
{
    const struct {
        const char* what;
        uint8_t key;
        int8_t transpose, fine;
        uint32_t mHz;
    } cases[] = {
        {"fine +50", 69, 0, 50, 453082},
        {"fine -50", 69, 0, -50, 427653},
        {"fine +1", 69, 0, 1, 440261},
        {"transpose -30", 36, -30, 0, 11562},
        {"middle C", 60, 0, 0, 261626},
        {"key 127, both reads note 126", 127, 0, 50, 11839822},
        {"a sum above 127 holds at 127", 120, 30, 0, 11839822},
        {"a sum below 0 holds at 0", 10, -30, 0, 8176},
        {"note 0 tuned down has no lower neighbour", 0, 0, -50, 8176},
    };
    for (const auto& c : cases) {
        startEngine();
        SYNENG_dco_set_as[2].transpose_i8 = c.transpose;
        SYNENG_dco_set_as[2].fine_i8 = c.fine;
        SYNENG_vKeyOn(c.key, 127);
        EXPECT_EQ(DCO_dco_set_as[2].freq_mHz_u32, c.mHz) << c.what;
    }
    startEngine();
    SYNENG_vKeyOn(60, 127);
    // Middle C with the default ratio: 41667000 / 261626 ≈ 159.26 samples.
    EXPECT_NEAR(DCO_dco_rt_as[0].next_period_f, 159.26, 0.005);
}

// ---- Tick and FIFO ------------------------------------------------------------------

TEST(SynthTick, TheFifoEntryIsTheTruncatedOutputOffsetBy131072)
{
    const struct {
        float out;
        uint32_t entry;
        int32_t word; // before normalising
    } cases[] = {
        {0.0f, 131072, 2048},
        {-131072.0f, 0, 0},
        {-100.7f, 130972, 2046},
        {63.9f, 131135, 2048},
        {1.0e12f, uint32_t(INT32_MAX) + 131072u, 0}, // saturated, then wraps as stored
    };
    for (const auto& c : cases) {
        const uint32_t entry = SYNENG_u32FifoEntry(c.out);
        EXPECT_EQ(entry, c.entry) << c.out;
        if (c.out != 1.0e12f) {
            EXPECT_EQ(WaveRenderer::deviationOf(entry) + 2048, c.word) << c.out;
        }
    }
    // NaN is stored as output 0.
    EXPECT_EQ(SYNENG_u32FifoEntry(std::nanf("")), 131072u);
}

TEST(SynthTick, TheFirstFourTicksAfterInitAreSilentAndStepNothing)
{
    startEngine();
    DCO_dco_set_as[0].waveform_e = DCO_PULSE;
    SYNENG_vKeyOn(60, 127);
    const float phase = DCO_dco_rt_as[0].phase_f;
    // After start, the first four ticks write the silent entry 131072 and leave the oscillator
    // phase unchanged. The fifth tick writes real output.
    for (int tick = 0; tick < 4; ++tick) {
        SYNENG_vHandler();
        EXPECT_EQ(SYNENG_buf_au32[tick], 131072u) << tick;
        EXPECT_EQ(DCO_dco_rt_as[0].phase_f, phase);
    }
    SYNENG_vHandler();
    EXPECT_NE(SYNENG_buf_au32[4], 131072u);
}

TEST(SynthTick, FifoIndicesWrapAt150AndFour)
{
    startEngine();
    // The sample index runs over 150 entries and the control index over 4, so after tick t they
    // read t % 150 and t % 4.
    for (int tick = 1; tick <= 300; ++tick) {
        SYNENG_vHandler();
        EXPECT_EQ(SYNENG_sample_in_idx_u16, tick % 150) << tick;
        EXPECT_EQ(SYNENG_ctrl_in_idx_u16, tick % 4) << tick;
    }
    // The last control entry written, at index 3, records sample index 299 % 150 = 149.
    EXPECT_EQ(SYNENG_ctrldata_as[3].sample_idx_u16, 299 % 150);
}

} // namespace
