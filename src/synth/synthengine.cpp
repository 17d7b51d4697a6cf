/*
 * Holds the engine's shared state as globals and drives one voice from it. SYNENG_vInit clears the
 * globals and control entries, then initialises the envelopes and oscillators. SYNENG_vKeyOn tunes
 * each of the four oscillators for the key and starts them. Each SYNENG_vHandler tick writes one
 * sample at the sample FIFO's write index and advances that index and the control index, each
 * wrapping on its own ring; the reader advances SYNENG_sample_out_idx_u16.
 */
#include "synth/synthengine.h"

#include "synth/dadsr.h"
#include "synth/dco.h"
#include "synth/enginemath.h"
#include "synth/freqlookup.h"

SYNENG_dco_set_t SYNENG_dco_set_as[SYNENG_DCO_COUNT];
SYNENG_ctrldata_t SYNENG_ctrldata_as[SYNENG_CTRL_SIZE];
uint32_t SYNENG_buf_au32[SYNENG_FIFO_SIZE];
uint16_t SYNENG_sample_in_idx_u16;
uint16_t SYNENG_sample_out_idx_u16;
uint16_t SYNENG_ctrl_in_idx_u16;
uint8_t SYNENG_key_u8;
uint8_t SYNENG_last_key_u8;
uint8_t SYNENG_velocity_u8;
uint16_t SYNENG_portamento_time_u16;
uint8_t SYNENG_portamento_active_u8;
uint32_t SYNENG_portamento_cnt_u32;
uint32_t SYNENG_portamento_src_mHz_au32[SYNENG_DCO_COUNT];
uint32_t SYNENG_portamento_dest_mHz_au32[SYNENG_DCO_COUNT];
uint16_t wavegen_sample_rate = SYNENG_DEFAULT_RATE;

namespace {
constexpr int kHighestNote = 127;

int heldNote(int note)
{
    // Clamps rather than wraps, so a transpose past either end sticks at note 0 or note 127.
    return note < 0 ? 0 : (note > kHighestNote ? kHighestNote : note);
}

int32_t tableFreq(int note)
{
    return static_cast<int32_t>(FREQ_u32GetFreq(static_cast<uint8_t>(heldNote(note))));
}
} // namespace

uint32_t SYNENG_u32GetTunedFreq(int dco, uint8_t key)
{
    const SYNENG_dco_set_t& tuning = SYNENG_dco_set_as[dco];
    const int n = heldNote(int(key) + tuning.transpose_i8);
    const int32_t t = tuning.fine_i8;
    // Example: key 69, no transpose, fine 50 gives 440000 + 50 × (466164 − 440000) / 100 = 453082
    // mHz; fine −50 gives 440000 − 12347 = 427653, toward note 68's 415305. Fine tune changes
    // nothing at note 0 tuned down, note 126 tuned up, or note 127, where the held neighbour reads
    // the same entry.
    int32_t f = tableFreq(n);
    // Fine tune moves linearly in hertz, t hundredths of the way to the neighbouring
    // semitone; integer arithmetic truncating toward zero.
    if (t > 0)
        f = f + (t * (tableFreq(n + 1) - f)) / 100;
    else if (t < 0)
        f = f - (t * (tableFreq(n - 1) - f)) / 100;
    return static_cast<uint32_t>(f);
}

// Example: an output of −100.7 truncates to −100 and is stored as 130972.
uint32_t SYNENG_u32FifoEntry(float output)
{
    // Formed in 64 bits and stored as its low 32, so a saturated output cannot overflow.
    const int64_t sum = int64_t(enginemath::truncToI32(output)) + SYNENG_OUTPUT_OFFSET;
    return static_cast<uint32_t>(static_cast<uint64_t>(sum));
}

void SYNENG_vInit()
{
    SYNENG_last_key_u8 = 0;
    SYNENG_key_u8 = 0;
    SYNENG_velocity_u8 = 0;
    SYNENG_sample_in_idx_u16 = 0;
    SYNENG_sample_out_idx_u16 = 0;
    SYNENG_ctrl_in_idx_u16 = 0;
    SYNENG_portamento_active_u8 = 0;
    SYNENG_portamento_cnt_u32 = 0;
    SYNENG_portamento_time_u16 = 0;
    for (SYNENG_ctrldata_t& entry : SYNENG_ctrldata_as)
        entry = SYNENG_ctrldata_t{0, 0, 0, 0xFFFF};
    for (int i = 0; i < SYNENG_DCO_COUNT; ++i) {
        SYNENG_portamento_src_mHz_au32[i] = 0;
        SYNENG_portamento_dest_mHz_au32[i] = 0;
        SYNENG_dco_set_as[i] = SYNENG_dco_set_t{};
    }
    DADSRH_vInit();
    DCO_vInit();
}

void SYNENG_vKeyOn(uint8_t key, uint8_t velocity)
{
    SYNENG_key_u8 = key;
    // Key-off sets the last key to 0, so a non-zero value means a key is still held and the glide
    // starts from its tuned frequencies; a held key 0 reads the same as no key.
    if (SYNENG_last_key_u8 != 0) {
        SYNENG_portamento_active_u8 = 1;
        SYNENG_portamento_cnt_u32 = 0;
        for (int i = 0; i < SYNENG_DCO_COUNT; ++i)
            SYNENG_portamento_src_mHz_au32[i] = SYNENG_u32GetTunedFreq(i, SYNENG_last_key_u8);
    }
    SYNENG_last_key_u8 = key;
    for (int i = 0; i < SYNENG_DCO_COUNT; ++i) {
        const uint32_t f = SYNENG_u32GetTunedFreq(i, key);
        SYNENG_portamento_dest_mHz_au32[i] = f;
        // The period follows from wavegen_sample_rate, so the rate must be set before key-on.
        DCO_vSetFreq(&DCO_dco_rt_as[i], &DCO_dco_set_as[i], f, wavegen_sample_rate);
    }
    DADSRH_vKeyOn();
    DCO_vKeyOn();
    SYNENG_velocity_u8 = velocity;
}

void SYNENG_vKeyOff()
{
    SYNENG_last_key_u8 = 0;
    DADSRH_vKeyOff();
}

void SYNENG_vHandler()
{
    ++SYNENG_portamento_cnt_u32;
    SYNENG_ctrldata_t& entry = SYNENG_ctrldata_as[SYNENG_ctrl_in_idx_u16];
    const uint16_t w = SYNENG_sample_in_idx_u16;
    SYNENG_buf_au32[w] = entry.vca_u32 != 0 ? SYNENG_u32FifoEntry(DCO_i32GetDCOsOutput())
                                            : static_cast<uint32_t>(SYNENG_OUTPUT_OFFSET);
    DADSRH_vHandleCtrlEnvs();
    entry.sample_idx_u16 = w;
    entry.vca_u32 = 1;
    if (++SYNENG_ctrl_in_idx_u16 >= SYNENG_CTRL_SIZE)
        SYNENG_ctrl_in_idx_u16 = 0;
    if (++SYNENG_sample_in_idx_u16 >= SYNENG_FIFO_SIZE)
        SYNENG_sample_in_idx_u16 = 0;
    DADSRH_vHandler1ms();
}

uint16_t SYNENG_u16GetSamplesInFIFO()
{
    // The fill lies in 0..149: in 3 and out 148 give (3 − 148 + 150) % 150 = 5; a writer a whole
    // ring ahead reads as 0.
    return static_cast<uint16_t>((SYNENG_sample_in_idx_u16 - SYNENG_sample_out_idx_u16 + SYNENG_FIFO_SIZE) %
                                 SYNENG_FIFO_SIZE);
}
