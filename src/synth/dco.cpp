/*
 * Runs four digital oscillators, each with its own volume, PWM and frequency LFO, plus cutoff and
 * resonance LFOs, as global settings records (set) and runtime records (rt). Frequencies stored in
 * mHz become periods in samples, and pulse widths become thresholds within the period; both are
 * staged in the next_ fields and taken over only when the phase wraps. For each output sample, the
 * model code steps the oscillators, and then DCO_vModulationUpdate runs three steps: hard sync on
 * the zero crossings flagged in that sample, one step of the LFOs, and a new period and width for
 * every oscillator that wrapped. DCO_vInit sets everything up first, and DCO_vUpdateRuntime
 * recomputes the runtime records after new settings arrive.
 */
#include "synth/dco.h"

#include "synth/dcosteps.h"
#include "synth/enginemath.h"
#include "synth/synthengine.h"

#include <cmath>

// Indexed 0..3 by oscillator; the oscillator and its three LFOs share that index and are passed to
// the step and reload functions as set/rt pairs.
DCO_set_t DCO_dco_set_as[DCO_COUNT];
DCO_rt_t DCO_dco_rt_as[DCO_COUNT];
DCO_set_t DCO_volmod_set_as[DCO_COUNT];
DCO_rt_t DCO_volmod_rt_as[DCO_COUNT];
DCO_set_t DCO_pwmmod_set_as[DCO_COUNT];
DCO_rt_t DCO_pwmmod_rt_as[DCO_COUNT];
DCO_set_t DCO_freqmod_set_as[DCO_COUNT];
DCO_rt_t DCO_freqmod_rt_as[DCO_COUNT];
DCO_vcf_lfo_t DCO_vcf_lfo_s;
DCO_rt_t DCO_cutoffmod_dco_rt_s;
DCO_rt_t DCO_resomod_dco_rt_s;

// Written by stepLfos once per update and read by modulatedFreq and modulatedPulseWidth in the
// same update, so a wrapped oscillator uses the newest LFO values.
float DCO_pwm_mod_output_ai16[DCO_COUNT];
float DCO_freq_mod_output_ai16[DCO_COUNT];
int8_t DCO_master_tune_i8;
// Linear congruential state with 32-bit wraparound, so the same seed always gives the same
// sequence.
uint32_t randSeed = DCO_RAND_SEED_AT_START;

DCO_synmode_t DCO_synmode_e;
uint8_t DCO_fm_algorithm_u8;
uint8_t DCO_fm_feedback_u8;
float DCO_fm_feedback_sig_i16;

namespace {
// applyStoredFreq raises any smaller frequency to this, which also keeps the period division off
// zero; at 48000 Hz the longest period is 48,000,000 / 5 = 9,600,000 samples.
constexpr uint32_t kLowestFreq_mHz = 5;
// A width of 0 is replaced by this, so the pulse still has a high part of 344/32767 of the period.
constexpr uint16_t kPulseWidthForZero = 344;
constexpr uint16_t kWidestPulse = 32423;
constexpr uint32_t kOscillatorFreq_mHz = 100000;
constexpr uint32_t kLfoFreq_mHz = 1000;
constexpr uint16_t kHalfPulseWidth = 16383;
// The filter LFOs' periods are computed at the sample rate divided by this: at 48000 Hz, a 1 Hz
// LFO gets 1500 samples.
constexpr uint32_t kFilterLfoRateDivider = 32;
// DCO_vUpdateRuntime computes the PWM and frequency LFOs' periods at the rate divided by this,
// while DCO_vInit uses the full rate for them.
constexpr uint32_t kModLfoRateDivider = 10;
constexpr uint8_t kFullLevel = 127;
// No oscillator runs below 10 Hz after its first wrap; at 20 kHz and above the period
// stays as it was.
constexpr float kFloorFreq_mHz = 10000.0f;
constexpr float kCeilingFreq_mHz = 20000000.0f;
// A period shorter than one sample would never wrap back, so every period is floored.
constexpr float kShortestPeriod = 1.0f;

float flooredPeriod(float period)
{
    return period < kShortestPeriod ? kShortestPeriod : period;
}

// The frequency rule on a stored frequency: a fixed frequency (ratio 0) replaces it, and
// the frequency, kept to at least 5 mHz, becomes the next period and pulse-width
// threshold. The reload runs only this, so a ratio is never applied to a frequency it
// already scaled.
void applyStoredFreq(DCO_rt_t* rt, DCO_set_t* set, uint32_t rate)
{
    if (set->ratio_i8 == 0) // already so when the frequency was just set
        set->freq_mHz_u32 = set->fixed_freq_Hz_u32 * 1000u;
    if (set->freq_mHz_u32 < kLowestFreq_mHz)
        set->freq_mHz_u32 = kLowestFreq_mHz;
    // Rate in Hz times 1000 over mHz: at 48000 Hz and 100000 mHz this gives 480 samples, written
    // only to next_period_f so the running cycle keeps its length.
    rt->next_period_f = flooredPeriod((static_cast<float>(rate) * 1000.0f) / static_cast<float>(set->freq_mHz_u32));
    // The sub-oscillator runs at twice the period, one octave below.
    rt->next_sub_period_f = rt->next_period_f + rt->next_period_f;
    // The threshold is a share of next_period_f, so it is redone after the period changes.
    DCO_vSetPWM(rt, set, set->pwm_u16);
}

// Rises linearly from -32768 at phase 0 towards 32766; at half the period it gives -1.
float saw(float p, float period)
{
    return (p * 65534.0f) / period - 32768.0f;
}

// Rises from -32768 over the first half; at half the period the second branch gives 32767 and then
// falls towards -32767 at the end.
float triangle(float p, float period)
{
    if (period / 2.0f > p)
        return (p * 131068.0f) / period - 32768.0f;
    return -(((p + period / -2.0f) * 131068.0f) / period - 32767.0f);
}

float pulse(float p, float pw)
{
    return pw > p ? 32767.0f : -32768.0f;
}

// The factor 65534 gives peaks of ±65534.
float sine(float p, float period)
{
    const float degrees = (p * 360.0f) / period;
    return static_cast<float>(std::sin(static_cast<double>(degrees) * 3.141592653589793 / 180.0)) * 65534.0f;
}

// The settings are zeroed, so level, depth and sub level start at 0. Ratio 1 makes DCO_vSetFreq
// store freq_mHz unchanged, and DCO_vSetPWM runs after it so the threshold scales with the new
// period.
void setUpRecords(DCO_set_t* set, DCO_rt_t* rt, uint32_t freq_mHz, uint32_t rate)
{
    *set = DCO_set_t{};
    set->waveform_e = DCO_SAW;
    set->freq_mHz_u32 = 1;
    set->ratio_i8 = 1;
    set->fixed_freq_Hz_u32 = 440;
    rt->zero_cross_u8 = 0;
    rt->prev_out_f = 0.0f;
    // Period 1 makes the first step wrap at once, so the computed period takes over after one
    // sample.
    rt->period_f = 1.0f;
    rt->phase_f = 0.0f;
    rt->next_period_f = 1.0f;
    rt->next_pw_f = 1.0f;
    rt->volmod_f = 0.0f;
    DCO_vSetFreq(rt, set, freq_mHz, rate);
    DCO_vSetPWM(rt, set, kHalfPulseWidth);
}

// Restarts an LFO on its stored settings at `rate`.
void reloadLfo(DCO_rt_t* rt, DCO_set_t* set, uint32_t rate)
{
    DCO_vSetPWM(rt, set, set->pwm_u16);
    applyStoredFreq(rt, set, rate);
    rt->period_f = rt->next_period_f;
    rt->phase_f = 0.0f;
}

// Unlike reloadLfo, period_f is kept, so the new period starts only at the next wrap, though the
// phase restarts now.
void reloadFilterLfo(DCO_rt_t* rt, DCO_set_t* set, uint32_t rate)
{
    DCO_vSetPWM(rt, set, set->pwm_u16);
    applyStoredFreq(rt, set, rate);
    rt->phase_f = 0.0f;
}

// Sync source 1..4 names an oscillator by number; 0 or anything above DCO_COUNT means no sync. A
// flagged crossing resets the phase and takes the next period at once. The flags are cleared
// afterwards in retuneWrapped, so every oscillator sees the same flags.
void hardSync()
{
    for (int i = 0; i < DCO_COUNT; ++i) {
        const uint32_t source = DCO_dco_set_as[i].sync_source_e;
        if (source >= 1 && source <= DCO_COUNT && DCO_dco_rt_as[source - 1].zero_cross_u8 == 1) {
            DCO_dco_rt_as[i].phase_f = 0.0f;
            DCO_dco_rt_as[i].period_f = DCO_dco_rt_as[i].next_period_f;
        }
    }
}

// A volume LFO steps only while its depth is nonzero, so its phase stands still while it is off.
// Its value is scaled by depth/127: 32767 at depth 64 gives about 16512.5.
void stepLfos()
{
    for (int i = 0; i < DCO_COUNT; ++i) {
        DCO_pwm_mod_output_ai16[i] = DCO_i16GetNextLFOValue(&DCO_pwmmod_rt_as[i], &DCO_pwmmod_set_as[i]);
        DCO_freq_mod_output_ai16[i] = DCO_i16GetNextLFOValue(&DCO_freqmod_rt_as[i], &DCO_freqmod_set_as[i]);
        const uint8_t depth = DCO_volmod_set_as[i].level_u8;
        if (depth == 0)
            DCO_dco_rt_as[i].volmod_f = 0.0f;
        else
            DCO_dco_rt_as[i].volmod_f =
                (DCO_i16GetNextLFOValue(&DCO_volmod_rt_as[i], &DCO_volmod_set_as[i]) * static_cast<float>(depth)) /
                127.0f;
    }
}

// Master tune scales by (tune + 1024)/1024, so tune -8 turns 100000 into 99218.75 mHz. The LFO
// then adds value/32767 of an integer third of the stored frequency times depth/128. Envelope mode
// 2 adds envelope/32768 of the stored frequency, and mode 1 subtracts it; the result is floored at
// 10 Hz.
float modulatedFreq(int i)
{
    const DCO_set_t& set = DCO_dco_set_as[i];
    float f = (static_cast<float>(DCO_master_tune_i8 + 1024) * static_cast<float>(set.freq_mHz_u32)) / 1024.0f;
    const uint8_t lfoDepth = DCO_freqmod_set_as[i].level_u8;
    if (lfoDepth != 0)
        f = ((DCO_freq_mod_output_ai16[i] * static_cast<float>(set.freq_mHz_u32 / 3)) / 32767.0f) *
                static_cast<float>(lfoDepth) / 128.0f +
            f;
    const float envelope = DADSRH_u16GetOutput(&DADSR_freqmod_rt_as[i]);
    if (set.freq_env_mode_e == 2)
        f = (envelope * static_cast<float>(set.freq_mHz_u32)) / 32768.0f + f;
    else if (set.freq_env_mode_e == 1)
        f = (envelope * static_cast<float>(set.freq_mHz_u32)) / -32768.0f + f;
    if (f < kFloorFreq_mHz)
        f = kFloorFreq_mHz;
    return f;
}

// The LFO adds half its value times depth/128 to the stored width, and the envelope adds (mode 2)
// or subtracts (mode 1) up to 32767. Below 344 becomes 344, and above 32767 becomes 32423.
float modulatedPulseWidth(int i)
{
    const DCO_set_t& set = DCO_dco_set_as[i];
    float w = static_cast<float>(set.pwm_u16);
    const uint8_t lfoDepth = DCO_pwmmod_set_as[i].level_u8;
    if (lfoDepth != 0)
        w = ((DCO_pwm_mod_output_ai16[i] / 2.0f) * static_cast<float>(lfoDepth)) / 128.0f + w;
    const float envelope = DADSRH_u16GetOutput(&DADSR_pwmmod_rt_as[i]);
    if (set.pwm_env_mode_e == 2)
        w = (envelope * 32767.0f) / 32768.0f + w;
    else if (set.pwm_env_mode_e == 1)
        w = (envelope * 32767.0f) / -32768.0f + w;
    if (w < 344.0f)
        w = 344.0f;
    else if (w > 32767.0f)
        w = 32423.0f;
    return w;
}

// A wrapped oscillator takes its tuned and modulated period and pulse width for the
// cycle after next.
void retuneWrapped()
{
    // Every oscillator's zero-crossing flag is cleared here, after hardSync has read it. At 20 kHz
    // or above next_period_f keeps its old value.
    for (int i = 0; i < DCO_COUNT; ++i) {
        DCO_rt_t& rt = DCO_dco_rt_as[i];
        rt.zero_cross_u8 = 0;
        if (rt.wrapped_u8 != 1)
            continue;
        rt.wrapped_u8 = 0;
        const float f = modulatedFreq(i);
        if (f < kCeilingFreq_mHz)
            rt.next_period_f = flooredPeriod((static_cast<float>(wavegen_sample_rate) * 1000.0f) / f);
        const float w = modulatedPulseWidth(i);
        const auto width = static_cast<uint16_t>(enginemath::truncToI32(w));
        // For example, a 480-sample period and width 16383 give 480 * 16383 / 32767 ≈ 239.99
        // samples.
        rt.next_pw_f = (rt.next_period_f * static_cast<float>(width)) / 32767.0f;
    }
}
} // namespace

// The pulse compares against pw_f, the threshold taken over at the last wrap; an unknown waveform
// gives 0.
float DCO_waveformValue(DCO_rt_t* rt, const DCO_set_t* set)
{
    const float p = rt->phase_f;
    const float period = rt->period_f;
    switch (set->waveform_e) {
    case DCO_SAW: return saw(p, period);
    case DCO_TRIANGLE: return triangle(p, period);
    case DCO_PULSE: return pulse(p, rt->pw_f);
    case DCO_SINE: return sine(p, period);
    case DCO_NOISE: return DCO_noiseValue(rt);
    default: return 0.0f;
    }
}

// The value is held while the counter is below period/512. A 480-sample period gives 0.9375, so
// each value lasts 2 samples; a period of 5120 gives 10, so each lasts 11.
float DCO_noiseValue(DCO_rt_t* rt)
{
    if (static_cast<float>(rt->noise_cnt_u16) < rt->period_f / 512.0f) {
        ++rt->noise_cnt_u16;
        return rt->noise_f;
    }
    rt->noise_cnt_u16 = 0;
    rt->noise_f = static_cast<float>(static_cast<int16_t>(DCO_u32GenerateRandomNumber() & 0xFFFFu));
    return rt->noise_f;
}

// Sub level s scales v by (255 - s)/256 and adds a square at s/256 of full scale. For s = 128, the
// high level is 16383.5 as float or 16383 by integer division, and the low level is -16384. Level
// 0 returns v at once, so the sub phase stands still. On a sub wrap the phase restarts at 0.
float DCO_subOscillator(DCO_rt_t* rt, const DCO_set_t* set, float v, bool integerLevels)
{
    const uint8_t s = set->sub_level_u8;
    if (s == 0)
        return v;
    const float k = (static_cast<float>(255 - s) * v) / 256.0f;
    const bool high = rt->sub_period_f / 2.0f > rt->sub_phase_f;
    if (integerLevels)
        v = static_cast<float>(high ? (s * 32767) / 256 : (s * -32768) / 256) + k;
    else
        v = static_cast<float>(high ? s * 32767 : s * -32768) / 256.0f + k;
    rt->sub_phase_f += 1.0f;
    if (rt->sub_phase_f >= rt->sub_period_f) {
        rt->sub_phase_f = 0.0f;
        rt->sub_period_f = rt->next_sub_period_f;
    }
    return v;
}

float DCO_xorCombine(float a, float b)
{
    const auto bits = static_cast<uint32_t>(enginemath::truncToI32(a)) ^ static_cast<uint32_t>(enginemath::truncToI32(b));
    return static_cast<float>(static_cast<int16_t>(bits & 0xFFFFu));
}

// Keeping the remainder lets fractional periods average out: 480.5 gives cycles of 481 and 480
// samples in turn. wrapped_u8 tells retuneWrapped to recompute.
void DCO_advancePhase(DCO_rt_t* rt)
{
    rt->phase_f += 1.0f;
    if (rt->phase_f >= rt->period_f) {
        rt->phase_f = rt->phase_f - rt->period_f;
        rt->period_f = rt->next_period_f;
        rt->pw_f = rt->next_pw_f;
        rt->wrapped_u8 = 1;
    }
}

// Only oscillator 1 gets a level; the others and every LFO depth stay 0. randSeed is left as it
// is.
void DCO_vInit()
{
    DCO_fm_algorithm_u8 = 0;
    DCO_fm_feedback_u8 = 127;
    DCO_synmode_e = DCO_ADDITIVE;
    DCO_master_tune_i8 = 0;
    DCO_fm_feedback_sig_i16 = 0.0f;
    const uint32_t rate = wavegen_sample_rate;
    for (int i = 0; i < DCO_COUNT; ++i) {
        setUpRecords(&DCO_dco_set_as[i], &DCO_dco_rt_as[i], kOscillatorFreq_mHz, rate);
        setUpRecords(&DCO_pwmmod_set_as[i], &DCO_pwmmod_rt_as[i], kLfoFreq_mHz, rate);
        setUpRecords(&DCO_freqmod_set_as[i], &DCO_freqmod_rt_as[i], kLfoFreq_mHz, rate);
        setUpRecords(&DCO_volmod_set_as[i], &DCO_volmod_rt_as[i], kLfoFreq_mHz, rate);
        DCO_pwm_mod_output_ai16[i] = 0.0f;
        DCO_freq_mod_output_ai16[i] = 0.0f;
    }
    setUpRecords(&DCO_vcf_lfo_s.cutoffmod_set_s, &DCO_cutoffmod_dco_rt_s, kLfoFreq_mHz, rate / kFilterLfoRateDivider);
    setUpRecords(&DCO_vcf_lfo_s.resomod_set_s, &DCO_resomod_dco_rt_s, kLfoFreq_mHz, rate / kFilterLfoRateDivider);
    DCO_dco_set_as[0].level_u8 = kFullLevel;
}

// Ratio 3 on 100000 mHz stores 300000, and ratio -2 stores 50000. Ratio 0 stores fixed_freq_Hz_u32
// * 1000, and -128 stores 0, which applyStoredFreq raises to 5.
void DCO_vSetFreq(DCO_rt_t* rt, DCO_set_t* set, uint32_t freq_mHz, uint32_t rate)
{
    const int ratio = set->ratio_i8;
    if (ratio == 1)
        set->freq_mHz_u32 = freq_mHz;
    else if (ratio == 0)
        set->freq_mHz_u32 = set->fixed_freq_Hz_u32 * 1000u;
    else if (ratio > 1)
        set->freq_mHz_u32 = static_cast<uint32_t>(ratio) * freq_mHz;
    else if (ratio == -128)
        set->freq_mHz_u32 = 0;
    else
        set->freq_mHz_u32 = freq_mHz / static_cast<uint32_t>(-ratio);
    applyStoredFreq(rt, set, rate);
}

// The threshold scales next_period_f, so call this after the period is set; pw_f takes it at the
// next wrap. Width 0 on 480 samples gives 344 → about 5.04 samples.
void DCO_vSetPWM(DCO_rt_t* rt, DCO_set_t* set, uint16_t pw)
{
    if (pw == 0)
        pw = kPulseWidthForZero;
    else if (pw > 32766)
        pw = kWidestPulse;
    set->pwm_u16 = pw;
    rt->next_pw_f = (rt->next_period_f * static_cast<float>(pw)) / 32767.0f;
}

uint32_t DCO_u32GenerateRandomNumber()
{
    randSeed = randSeed * 196314165u + 907633515u;
    return randSeed;
}

// A zero period gives silence, yet the sub-oscillator and phase still advance. The gain (volmod +
// 32768)/65536 halves the value at volmod 0.
float DCO_i16GetNextValue(DCO_rt_t* rt, const DCO_set_t* set, const DADSR_rt_t* env, const DCO_set_t* vol)
{
    float v = 0.0f;
    if (rt->period_f != 0.0f) {
        v = DCO_waveformValue(rt, set);
        if (env != nullptr)
            v = (DADSRH_u16GetOutput(env) * v) / 32767.0f;
        if (vol != nullptr && vol->level_u8 != 0)
            v = ((rt->volmod_f + 32768.0f) * v) / 65536.0f;
    }
    v = DCO_subOscillator(rt, set, v, false);
    DCO_advancePhase(rt);
    return v;
}

// Unlike DCO_advancePhase, a wrap restarts at exactly 0, so a period of 1500.5 lasts 1501 samples
// in every cycle.
float DCO_i16GetNextLFOValue(DCO_rt_t* rt, const DCO_set_t* set)
{
    const float v = rt->period_f != 0.0f ? DCO_waveformValue(rt, set) : 0.0f;
    rt->phase_f += 1.0f;
    if (rt->phase_f >= rt->period_f) {
        rt->phase_f = 0.0f;
        rt->period_f = rt->next_period_f;
        rt->pw_f = rt->next_pw_f;
        rt->wrapped_u8 = 1;
    }
    return v;
}

float DCO_i16GetNextDCOValue(DCO_rt_t* rt, const DCO_set_t* set)
{
    return DCO_i16GetNextValue(rt, set, nullptr, nullptr);
}

// Hard sync must read the model's crossings before retuneWrapped clears them, and the RING_12
// model skips it. The LFOs step before retuning so the new periods use their values.
void DCO_vModulationUpdate()
{
    if (DCO_synmode_e != DCO_RING_12)
        hardSync();
    stepLfos();
    retuneWrapped();
}

// Oscillators keep their phase and switch at their next wrap. Volume LFOs use the full rate, and
// PWM and frequency LFOs use a tenth of it.
void DCO_vUpdateRuntime()
{
    const uint32_t rate = wavegen_sample_rate;
    reloadFilterLfo(&DCO_cutoffmod_dco_rt_s, &DCO_vcf_lfo_s.cutoffmod_set_s, rate / kFilterLfoRateDivider);
    reloadFilterLfo(&DCO_resomod_dco_rt_s, &DCO_vcf_lfo_s.resomod_set_s, rate / kFilterLfoRateDivider);
    for (int i = 0; i < DCO_COUNT; ++i) {
        DCO_vSetPWM(&DCO_dco_rt_as[i], &DCO_dco_set_as[i], DCO_dco_set_as[i].pwm_u16);
        applyStoredFreq(&DCO_dco_rt_as[i], &DCO_dco_set_as[i], rate);
        reloadLfo(&DCO_pwmmod_rt_as[i], &DCO_pwmmod_set_as[i], rate / kModLfoRateDivider);
        reloadLfo(&DCO_freqmod_rt_as[i], &DCO_freqmod_set_as[i], rate / kModLfoRateDivider);
        reloadLfo(&DCO_volmod_rt_as[i], &DCO_volmod_set_as[i], rate);
    }
}

// Only the phase is reset; volume LFOs have no key sync here.
void DCO_vKeyOn()
{
    for (int i = 0; i < DCO_COUNT; ++i) {
        if (DCO_freqmod_set_as[i].key_sync_u8 != 0)
            DCO_freqmod_rt_as[i].phase_f = 0.0f;
        if (DCO_pwmmod_set_as[i].key_sync_u8 != 0)
            DCO_pwmmod_rt_as[i].phase_f = 0.0f;
    }
    if (DCO_vcf_lfo_s.resomod_set_s.key_sync_u8 != 0)
        DCO_resomod_dco_rt_s.phase_f = 0.0f;
    if (DCO_vcf_lfo_s.cutoffmod_set_s.key_sync_u8 != 0)
        DCO_cutoffmod_dco_rt_s.phase_f = 0.0f;
}
