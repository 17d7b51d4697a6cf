/*
 * Runs delay/attack/decay/sustain/release envelopes, each stored as a global pair of settings and
 * runtime objects matched by name and index. DADSRH_vInit fills the settings and clears the
 * runtime. Key-on moves every envelope into its first stage, and key-off moves each into release.
 * The two handlers then advance each envelope one tick per call, and each envelope is stepped by
 * exactly one of them. DADSRH_vHandlerDADSR is the single step: it runs the current stage's curve
 * and scales the level by the amount into output_f. Stage lengths are fixed at key-on, while
 * sustain and amount are read on every tick.
 */
#include "synth/dadsr.h"

#include <cmath>

// Three arrays of DADSR_DCO_COUNT (4) envelopes each, followed by the filter, resonance and VCA
// envelopes, make 15 envelopes in all.
DADSR_data_t DADSR_dcoout_data_as[DADSR_DCO_COUNT];
DADSR_rt_t DADSR_dcoout_rt_as[DADSR_DCO_COUNT];
DADSR_data_t DADSR_pwmmod_data_as[DADSR_DCO_COUNT];
DADSR_rt_t DADSR_pwmmod_rt_as[DADSR_DCO_COUNT];
DADSR_data_t DADSR_freqmod_data_as[DADSR_DCO_COUNT];
DADSR_rt_t DADSR_freqmod_rt_as[DADSR_DCO_COUNT];
DADSR_data_t DADSR_filtmod_data_s;
DADSR_rt_t DADSR_filtmod_rt_s;
DADSR_data_t DADSR_resmod_data_s;
DADSR_rt_t DADSR_resmod_rt_s;
DADSR_data_t DADSR_vcamod_data_s;
DADSR_rt_t DADSR_vcamod_rt_s;

namespace {
constexpr float kFullLevel = 32767.0f;
constexpr uint16_t kFullSustain = 32767;
constexpr uint8_t kFullAmount = 127;
// Output envelopes release over 127² × 16 = 258064 ticks, and the VCA envelope attacks and
// releases over 30² × 16 = 14400 ticks.
constexpr uint64_t kOutputRelease = 127;
constexpr uint64_t kVcaAttackRelease = 30;
constexpr uint64_t kTicksPerSquaredStep = 16;

// The settings block is zeroed first, so every envelope set here has no delay and a decay of 0
// ticks.
void setData(DADSR_data_t* data, uint64_t attack, uint64_t release, uint8_t amount)
{
    *data = DADSR_data_t{};
    data->attack_u64 = attack;
    data->sustain_u16 = kFullSustain;
    data->release_u64 = release;
    data->amount_u8 = amount;
}

void clearRuntime(DADSR_rt_t* rt)
{
    rt->state_e = DADSR_DELAY;
    rt->tick_cnt_u64 = 0;
    rt->value_f = 0.0f;
    rt->output_f = 0.0f;
}

uint64_t stageTicks(uint64_t parameter)
{
    return parameter * parameter * kTicksPerSquaredStep;
}

// The level rises with the square of the tick count. Attack 1 gives 16 ticks, and at c = 8 the
// level is 8 × 32767 × 8 / 256 ≈ 8192, a quarter of full at half the time. When the length is 0,
// the first tick passes to decay at full level.
void stepAttack(DADSR_rt_t* rt, uint64_t c)
{
    const float a = static_cast<float>(rt->attack_ticks_u64);
    if (a != 0.0f)
        rt->value_f = (static_cast<float>(c * 32767u) * static_cast<float>(c)) / (a * a);
    if (c >= rt->attack_ticks_u64) {
        rt->state_e = DADSR_DECAY;
        rt->value_f = kFullLevel;
        rt->tick_cnt_u64 = 0;
    }
}

// Decay 1 gives d = 16. With sustain 16384, the level at c = 8 is 16383 × 64 / 256 + 16384 ≈
// 20480, and it reaches 16384 at c = 16. A length of 0 keeps the level and enters sustain on the
// first tick.
void stepDecay(const DADSR_data_t* data, DADSR_rt_t* rt, uint64_t c)
{
    const float d = static_cast<float>(rt->decay_ticks_u64);
    const float s = static_cast<float>(data->sustain_u16);
    if (d != 0.0f) {
        const float r = d - static_cast<float>(c);
        rt->value_f = (((kFullLevel - s) * r) * r) / (d * d) + s;
    }
    // A sustain above full (only a damaged settings block holds one) can take the curve
    // above full or, with a long decay, beyond any float: such a value reads as 0.
    if (rt->value_f > kFullLevel || !std::isfinite(rt->value_f))
        rt->value_f = 0.0f;
    if (c >= rt->decay_ticks_u64) {
        rt->state_e = DADSR_SUSTAIN;
        rt->tick_cnt_u64 = 0;
    }
}

// The curve falls from the level held at key-off. Release 1 gives r = 16, and at c = 4 the level
// is start × 144 / 256. The level reaches 0 at c = r, and the state turns off one tick later.
void stepRelease(DADSR_rt_t* rt, uint64_t c)
{
    if (rt->release_ticks_u64 == 0) {
        rt->state_e = DADSR_OFF;
        rt->value_f = 0.0f;
        return;
    }
    const float r = static_cast<float>(rt->release_ticks_u64);
    // Once c passes r, this unsigned difference wraps to a huge count, and the check below then
    // sets the level to 0.
    const float m = static_cast<float>(rt->release_ticks_u64 - c);
    rt->value_f = ((rt->release_start_f * m) * m) / (r * r);
    if (c > rt->release_ticks_u64) {
        rt->value_f = 0.0f;
        rt->state_e = DADSR_OFF;
    }
}
} // namespace

void DADSRH_vInit()
{
    for (int i = 0; i < DADSR_DCO_COUNT; ++i) {
        setData(&DADSR_dcoout_data_as[i], 0, kOutputRelease, kFullAmount);
        setData(&DADSR_pwmmod_data_as[i], 0, 0, 0);
        setData(&DADSR_freqmod_data_as[i], 0, 0, 0);
        clearRuntime(&DADSR_dcoout_rt_as[i]);
        clearRuntime(&DADSR_pwmmod_rt_as[i]);
        clearRuntime(&DADSR_freqmod_rt_as[i]);
    }
    setData(&DADSR_filtmod_data_s, 0, 0, 0);
    setData(&DADSR_resmod_data_s, 0, 0, 0);
    // Only the output and VCA envelopes get a nonzero amount. The others give output 0 and stay in
    // their state with their count unchanged.
    setData(&DADSR_vcamod_data_s, kVcaAttackRelease, kVcaAttackRelease, kFullAmount);
    clearRuntime(&DADSR_filtmod_rt_s);
    clearRuntime(&DADSR_resmod_rt_s);
    clearRuntime(&DADSR_vcamod_rt_s);
}

void DADSRH_vKeyOn()
{
    for (int i = 0; i < DADSR_DCO_COUNT; ++i) {
        DADSRH_vKeyOnEvent(&DADSR_pwmmod_data_as[i], &DADSR_pwmmod_rt_as[i]);
        DADSRH_vKeyOnEvent(&DADSR_freqmod_data_as[i], &DADSR_freqmod_rt_as[i]);
        DADSRH_vKeyOnEvent(&DADSR_dcoout_data_as[i], &DADSR_dcoout_rt_as[i]);
    }
    DADSRH_vKeyOnEvent(&DADSR_filtmod_data_s, &DADSR_filtmod_rt_s);
    DADSRH_vKeyOnEvent(&DADSR_resmod_data_s, &DADSR_resmod_rt_s);
    DADSRH_vKeyOnEvent(&DADSR_vcamod_data_s, &DADSR_vcamod_rt_s);
}

void DADSRH_vKeyOff()
{
    for (int i = 0; i < DADSR_DCO_COUNT; ++i) {
        DADSRH_vKeyOffEvent(&DADSR_pwmmod_rt_as[i]);
        DADSRH_vKeyOffEvent(&DADSR_freqmod_rt_as[i]);
        DADSRH_vKeyOffEvent(&DADSR_dcoout_rt_as[i]);
    }
    DADSRH_vKeyOffEvent(&DADSR_filtmod_rt_s);
    DADSRH_vKeyOffEvent(&DADSR_resmod_rt_s);
    DADSRH_vKeyOffEvent(&DADSR_vcamod_rt_s);
}

void DADSRH_vHandleCtrlEnvs()
{
    DADSRH_vHandlerDADSR(&DADSR_filtmod_data_s, &DADSR_filtmod_rt_s);
    DADSRH_vHandlerDADSR(&DADSR_resmod_data_s, &DADSR_resmod_rt_s);
    DADSRH_vHandlerDADSR(&DADSR_vcamod_data_s, &DADSR_vcamod_rt_s);
    for (int i = 0; i < DADSR_DCO_COUNT; ++i)
        DADSRH_vHandlerDADSR(&DADSR_dcoout_data_as[i], &DADSR_dcoout_rt_as[i]);
}

void DADSRH_vHandler1ms()
{
    for (int i = 0; i < DADSR_DCO_COUNT; ++i) {
        DADSRH_vHandlerDADSR(&DADSR_pwmmod_data_as[i], &DADSR_pwmmod_rt_as[i]);
        DADSRH_vHandlerDADSR(&DADSR_freqmod_data_as[i], &DADSR_freqmod_rt_as[i]);
    }
}

void DADSRH_vProgramInit() {}

float DADSRH_u16GetOutput(const DADSR_rt_t* rt)
{
    return rt->output_f;
}

// The envelope starts at delay, then attack if delay is 0, else at decay from full level. Stage
// lengths are computed here, so a changed delay, attack, decay or release takes effect at the next
// key-on.
void DADSRH_vKeyOnEvent(const DADSR_data_t* data, DADSR_rt_t* rt)
{
    rt->tick_cnt_u64 = 0;
    if (data->delay_u64 != 0) {
        rt->state_e = DADSR_DELAY;
        rt->value_f = 0.0f;
    } else if (data->attack_u64 != 0) {
        rt->state_e = DADSR_ATTACK;
        rt->value_f = 0.0f;
    } else {
        rt->state_e = DADSR_DECAY;
        rt->value_f = kFullLevel;
    }
    rt->release_ticks_u64 = stageTicks(data->release_u64);
    rt->attack_ticks_u64 = stageTicks(data->attack_u64);
    rt->decay_ticks_u64 = stageTicks(data->decay_u64);
    rt->delay_ticks_u64 = stageTicks(data->delay_u64);
}

// Release can start from any state; a key-off during delay releases from level 0.
void DADSRH_vKeyOffEvent(DADSR_rt_t* rt)
{
    rt->tick_cnt_u64 = 0;
    rt->state_e = DADSR_RELEASE;
    rt->release_start_f = rt->value_f;
}

void DADSRH_vHandlerDADSR(const DADSR_data_t* data, DADSR_rt_t* rt)
{
    if (data->amount_u8 == 0) {
        rt->output_f = 0.0f;
        return;
    }
    // The count is pre-incremented, so the first tick after key-on or a stage change sees c = 1.
    const uint64_t c = ++rt->tick_cnt_u64;
    switch (rt->state_e) {
    case DADSR_DELAY:
        if (c >= rt->delay_ticks_u64) {
            rt->state_e = DADSR_ATTACK;
            rt->tick_cnt_u64 = 0;
        }
        break;
    case DADSR_ATTACK:
        stepAttack(rt, c);
        break;
    case DADSR_DECAY:
        stepDecay(data, rt, c);
        break;
    case DADSR_SUSTAIN:
        // Sustain follows the settings on every tick, so a change to it takes effect at once.
        rt->value_f = static_cast<float>(data->sustain_u16);
        break;
    case DADSR_RELEASE:
        stepRelease(rt, c);
        break;
    default: // off, and any state a damaged record could hold
        rt->value_f = 0.0f;
        break;
    }
    // Amount 127 passes the level through unchanged, while amount 64 turns 32767 into about
    // 16512.5.
    rt->output_f = (rt->value_f * static_cast<float>(data->amount_u8)) / 127.0f;
}
