#pragma once
#include "synth/dadsr.h"

#include <cstdint>

// The four digital oscillators and their LFOs (volume, PWM and frequency per oscillator,
// cutoff and resonance for the voice), and the synthesis models that combine the four
// oscillators into one output sample. All arithmetic is single-precision float in the
// written order; the sine alone is computed in double precision.

enum DCO_waveform_t : uint32_t {
    DCO_SAW = 0,
    DCO_TRIANGLE = 1,
    DCO_PULSE = 2,
    DCO_SINE = 3,
    DCO_NOISE = 4,
};

enum DCO_synmode_t : uint32_t {
    DCO_RING_12 = 0,
    DCO_RING_1234 = 1,
    DCO_XOR_12 = 2,
    DCO_XOR_1234 = 3,
    DCO_ADDITIVE = 4,
    DCO_FM = 5,
};

// Settings of an oscillator or LFO.
struct DCO_set_t {
    DCO_waveform_t waveform_e;
    uint32_t freq_mHz_u32;     // as DCO_vSetFreq stored it, never below 5
    uint16_t pwm_u16;          // pulse width in 1/32767 of the period
    uint8_t level_u8;          // oscillator: volume (/128); LFO: depth, 0 = off
    uint32_t sync_source_e;    // 0 none, 1..4 hard sync to that oscillator
    uint32_t pwm_env_mode_e;   // 0 off, 1 subtracts, 2 adds
    uint32_t freq_env_mode_e;  // 0 off, 1 lowers, 2 raises
    uint8_t key_sync_u8;       // restart the LFO at key-on
    uint8_t sub_level_u8;      // sub-oscillator mix 0..255
    int8_t ratio_i8;           // 1 as given, 0 fixed, 2..127 multiply, negative divide
    uint8_t reserved1_u8;
    uint8_t reserved2_u8;
    uint32_t fixed_freq_Hz_u32;
    uint32_t reserved_au32[10];
};

// Runtime of an oscillator or LFO; phases and periods in samples.
struct DCO_rt_t {
    float pw_f;
    float phase_f;
    float period_f;         // 0 silences the waveform
    float next_period_f;    // taken over at the next wrap
    float next_pw_f;
    float prev_out_f;       // previous output (models 0..4) or FM feedback memory
    uint8_t zero_cross_u8;
    uint8_t wrapped_u8;
    uint16_t noise_cnt_u16;
    float volmod_f;         // the volume LFO's current value, depth applied
    float noise_f;
    float sub_phase_f;
    float sub_period_f;
    float next_sub_period_f;
};

// The resonance and cutoff LFOs, in this order.
struct DCO_vcf_lfo_t {
    DCO_set_t resomod_set_s;
    DCO_set_t cutoffmod_set_s;
};

constexpr int DCO_COUNT = 4;

extern DCO_set_t DCO_dco_set_as[DCO_COUNT];
extern DCO_rt_t DCO_dco_rt_as[DCO_COUNT];
extern DCO_set_t DCO_volmod_set_as[DCO_COUNT];
extern DCO_rt_t DCO_volmod_rt_as[DCO_COUNT];
extern DCO_set_t DCO_pwmmod_set_as[DCO_COUNT];
extern DCO_rt_t DCO_pwmmod_rt_as[DCO_COUNT];
extern DCO_set_t DCO_freqmod_set_as[DCO_COUNT];
extern DCO_rt_t DCO_freqmod_rt_as[DCO_COUNT];
extern DCO_vcf_lfo_t DCO_vcf_lfo_s;
extern DCO_rt_t DCO_cutoffmod_dco_rt_s;
extern DCO_rt_t DCO_resomod_dco_rt_s;

// Latest PWM-LFO and frequency-LFO values (floats despite the suffix).
extern float DCO_pwm_mod_output_ai16[DCO_COUNT];
extern float DCO_freq_mod_output_ai16[DCO_COUNT];
extern int8_t DCO_master_tune_i8;
// The noise generator's state, shared by every oscillator and LFO; the engine's
// initialisation does not reset it, so noise goes on from one render to the next.
extern uint32_t randSeed;
constexpr uint32_t DCO_RAND_SEED_AT_START = 22222;

extern DCO_synmode_t DCO_synmode_e;
extern uint8_t DCO_fm_algorithm_u8;
extern uint8_t DCO_fm_feedback_u8;
extern float DCO_fm_feedback_sig_i16;

// Initial settings and runtime of every oscillator and LFO (four 100 Hz saws, only the
// first heard; LFOs at 1 Hz with depth 0), model "Additive", algorithm 0, feedback 127.
void DCO_vInit();
// Stores the frequency by the record's ratio rule and sets the next period at `rate` Hz.
void DCO_vSetFreq(DCO_rt_t* rt, DCO_set_t* set, uint32_t freq_mHz, uint32_t rate);
// Stores the pulse width (0 → 344, above 32766 → 32423) and sets the next threshold.
void DCO_vSetPWM(DCO_rt_t* rt, DCO_set_t* set, uint16_t pw);
uint32_t DCO_u32GenerateRandomNumber();
// Next value of an oscillator with its envelope and volume LFO (either may be null) and
// sub-oscillator; advances it by one sample.
float DCO_i16GetNextValue(DCO_rt_t* rt, const DCO_set_t* set, const DADSR_rt_t* env, const DCO_set_t* vol);
float DCO_i16GetNextLFOValue(DCO_rt_t* rt, const DCO_set_t* set);
float DCO_i16GetNextDCOValue(DCO_rt_t* rt, const DCO_set_t* set);
// Next value of an oscillator whose phase is shifted by the modulation m (an FM operator).
float DCO_i16GetNextFMValue(DCO_rt_t* rt, const DCO_set_t* set, float m, const DADSR_rt_t* env, const DCO_set_t* vol);
// One output sample of the voice by the selected model, then the modulation update.
float DCO_i32GetDCOsOutput();
// Periods and pulse widths of every oscillator and LFO again from the stored settings
// (after settings were loaded).
void DCO_vUpdateRuntime();
// Restarts the key-synced LFOs.
void DCO_vKeyOn();

// The modulation update that closes every output sample: hard sync, LFO steps and the
// per-wrap period and pulse width of each oscillator.
void DCO_vModulationUpdate();
