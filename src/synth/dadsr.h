#pragma once
#include <cstdint>

// The delay/attack/decay/sustain/release envelope generator: ten envelopes stepped once
// per engine tick. Levels run 0..32767; an envelope's output is its level scaled by its
// amount (0..127), and an amount of 0 freezes it with output 0.

enum DADSR_state_t : uint32_t {
    DADSR_DELAY = 0,
    DADSR_ATTACK = 1,
    DADSR_DECAY = 2,
    DADSR_SUSTAIN = 3,
    DADSR_RELEASE = 4,
    DADSR_OFF = 5,
};

// Settings. Each stage lasts its parameter² × 16 ticks.
struct DADSR_data_t {
    uint64_t delay_u64;
    uint64_t attack_u64;
    uint64_t decay_u64;
    uint16_t sustain_u16;
    uint64_t release_u64;
    uint8_t amount_u8;
    uint32_t reserved_au32[12];
};

// Runtime.
struct DADSR_rt_t {
    DADSR_state_t state_e;
    uint64_t tick_cnt_u64;
    float value_f;
    float output_f;
    float release_start_f;
    uint64_t release_ticks_u64;
    uint64_t attack_ticks_u64;
    uint64_t decay_ticks_u64;
    uint64_t delay_ticks_u64;
};

constexpr int DADSR_DCO_COUNT = 4;

// The oscillators' output, PWM and frequency envelopes, and the voice's filter,
// resonance and VCA envelopes (stepped and keyed; nothing reads the last three's output).
extern DADSR_data_t DADSR_dcoout_data_as[DADSR_DCO_COUNT];
extern DADSR_rt_t DADSR_dcoout_rt_as[DADSR_DCO_COUNT];
extern DADSR_data_t DADSR_pwmmod_data_as[DADSR_DCO_COUNT];
extern DADSR_rt_t DADSR_pwmmod_rt_as[DADSR_DCO_COUNT];
extern DADSR_data_t DADSR_freqmod_data_as[DADSR_DCO_COUNT];
extern DADSR_rt_t DADSR_freqmod_rt_as[DADSR_DCO_COUNT];
extern DADSR_data_t DADSR_filtmod_data_s;
extern DADSR_rt_t DADSR_filtmod_rt_s;
extern DADSR_data_t DADSR_resmod_data_s;
extern DADSR_rt_t DADSR_resmod_rt_s;
extern DADSR_data_t DADSR_vcamod_data_s;
extern DADSR_rt_t DADSR_vcamod_rt_s;

// Initial settings of all ten envelopes; their state, count, level and output to 0.
void DADSRH_vInit();
// Key-on / key-off of all ten: per oscillator its PWM, frequency and output envelope,
// then filter, resonance, VCA.
void DADSRH_vKeyOn();
void DADSRH_vKeyOff();
// One tick of the filter, resonance and VCA envelopes, then the four output envelopes.
void DADSRH_vHandleCtrlEnvs();
// One tick of each oscillator's PWM and frequency envelope (once per engine tick).
void DADSRH_vHandler1ms();
// Unused; kept as the engine's hook for program changes.
void DADSRH_vProgramInit();

float DADSRH_u16GetOutput(const DADSR_rt_t* rt);
void DADSRH_vKeyOnEvent(const DADSR_data_t* data, DADSR_rt_t* rt);
void DADSRH_vKeyOffEvent(DADSR_rt_t* rt);
void DADSRH_vHandlerDADSR(const DADSR_data_t* data, DADSR_rt_t* rt);
