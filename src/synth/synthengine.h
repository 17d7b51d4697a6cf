#pragma once
#include <cstdint>

// The engine's top layer: initialisation, key-on with per-oscillator transpose and fine
// tune, and the tick that puts one output sample into the sample FIFO. The voice has no
// filter or VCA stage: the models' output goes into the FIFO as it is.

// Tuning of one oscillator.
struct SYNENG_dco_set_t {
    int8_t fine_i8;       // -50..50: hundredths of the step to the neighbouring semitone
    int8_t transpose_i8;  // -30..30 semitones
    uint32_t reserved_au32[12];
};

// Control FIFO entry; a tick whose entry has vca_u32 0 outputs silence without stepping
// the oscillators.
struct SYNENG_ctrldata_t {
    uint32_t reserved1_u32;
    uint32_t reserved2_u32;
    uint32_t vca_u32;
    uint16_t sample_idx_u16;
};

constexpr int SYNENG_FIFO_SIZE = 150;
constexpr int SYNENG_CTRL_SIZE = 4;
constexpr int SYNENG_DCO_COUNT = 4;
// What every output value is offset by in the FIFO: silence reads 131072, or 2048 once
// divided by 64.
constexpr int64_t SYNENG_OUTPUT_OFFSET = 131072;

extern SYNENG_dco_set_t SYNENG_dco_set_as[SYNENG_DCO_COUNT];
extern SYNENG_ctrldata_t SYNENG_ctrldata_as[SYNENG_CTRL_SIZE];
extern uint32_t SYNENG_buf_au32[SYNENG_FIFO_SIZE];
extern uint16_t SYNENG_sample_in_idx_u16;
extern uint16_t SYNENG_sample_out_idx_u16;
extern uint16_t SYNENG_ctrl_in_idx_u16;
extern uint8_t SYNENG_key_u8;
extern uint8_t SYNENG_last_key_u8;
extern uint8_t SYNENG_velocity_u8;
extern uint16_t SYNENG_portamento_time_u16;
// Glide state: recorded at key-on, never applied while the glide time is 0 (always).
extern uint8_t SYNENG_portamento_active_u8;
extern uint32_t SYNENG_portamento_cnt_u32;
extern uint32_t SYNENG_portamento_src_mHz_au32[SYNENG_DCO_COUNT];
extern uint32_t SYNENG_portamento_dest_mHz_au32[SYNENG_DCO_COUNT];
// Output rate in Hz: 15625, 31250 or 41667.
extern uint16_t wavegen_sample_rate;

constexpr uint16_t SYNENG_DEFAULT_RATE = 41667;

void SYNENG_vInit();
void SYNENG_vKeyOn(uint8_t key, uint8_t velocity);
void SYNENG_vKeyOff();
void SYNENG_vHandler();
uint16_t SYNENG_u16GetSamplesInFIFO();

// The FIFO entry of an output value: truncated, offset by 131072, stored as 32 bits.
uint32_t SYNENG_u32FifoEntry(float output);

// The frequency oscillator `dco` (0..3) plays for `key` with its transpose and fine tune.
// Note indices are held to 0..127 rather than wrapped in 8 bits.
uint32_t SYNENG_u32GetTunedFreq(int dco, uint8_t key);
