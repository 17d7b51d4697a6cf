// The synthesis models: how the four oscillators make one output sample.
#include "synth/dco.h"

#include "synth/dcosteps.h"
#include "synth/enginemath.h"

#include <cmath>

namespace {

// The notation of the model formulas, oscillators numbered 1..4.
DCO_rt_t& rt(int k)
{
    // Oscillator numbers 1..4 map to indices 0..3.
    return DCO_dco_rt_as[k - 1];
}

// One plain step of oscillator k with its output envelope and volume LFO.
float V(int k)
{
    return DCO_i16GetNextValue(&rt(k), &DCO_dco_set_as[k - 1], &DADSR_dcoout_rt_as[k - 1], &DCO_volmod_set_as[k - 1]);
}

// One step of oscillator k as an FM operator modulated by m.
float M(int k, float m)
{
    return DCO_i16GetNextFMValue(&rt(k), &DCO_dco_set_as[k - 1], m, &DADSR_dcoout_rt_as[k - 1],
                                 &DCO_volmod_set_as[k - 1]);
}

// Formulas divide this by 128, so level 128 passes a value unchanged and 127 keeps 127/128 of it.
float L(int k)
{
    return static_cast<float>(DCO_dco_set_as[k - 1].level_u8);
}

bool heard(int k)
{
    return DCO_dco_set_as[k - 1].level_u8 != 0;
}

// The previous output, or the FM feedback memory.
float& P(int k)
{
    return rt(k).prev_out_f;
}

// Zero-crossing bookkeeping (from above 0 to below 0), then the value becomes Pk.
void Z(int k, float v)
{
    // A crossing counts only from strictly positive to strictly negative; hardSync reads the flag
    // in the same modulation update.
    if (v < 0.0f && P(k) > 0.0f)
        rt(k).zero_cross_u8 = 1;
    P(k) = v;
}

float stepAndRemember(int k)
{
    const float v = V(k);
    Z(k, v);
    return v;
}

float addPrevious(int k, float out)
{
    stepAndRemember(k);
    // P(k) holds the value just stepped: 32767 at level 127 adds about 32511.
    return (P(k) * L(k)) / 128.0f + out;
}

// Oscillator 2 multiplies only while heard, with 16384 as unity, so two full-scale values give
// about 65532. An unheard oscillator 2 is not stepped and its phase stands still. Oscillators 3
// and 4 are then added.
float ringMod12()
{
    float out = (L(1) * stepAndRemember(1)) / 128.0f;
    if (heard(2)) {
        stepAndRemember(2);
        out = (out * ((P(2) * L(2)) / 128.0f)) / 16384.0f;
    }
    out = addPrevious(3, out);
    return addPrevious(4, out);
}

// Oscillator 1 is taken four times over, then each heard oscillator 2..4 multiplies it with 32768
// as unity; unheard ones are neither stepped nor multiplied.
float ringMod1234()
{
    float out = ((L(1) * stepAndRemember(1)) / 128.0f) * 4.0f;
    for (int k = 2; k <= 4; ++k)
        if (heard(k)) {
            stepAndRemember(k);
            out = (out * ((P(k) * L(k)) / 128.0f)) / 32768.0f;
        }
    return out;
}

float xor12()
{
    // Doubled before the XOR; oscillators 3 and 4 are added afterwards as in ringMod12.
    float out = ((L(1) * stepAndRemember(1)) / 128.0f) * 2.0f;
    if (heard(2)) {
        stepAndRemember(2);
        out = DCO_xorCombine(out, (P(2) * L(2)) / 128.0f);
    }
    out = addPrevious(3, out);
    return addPrevious(4, out);
}

float xor1234()
{
    float out = ((L(1) * stepAndRemember(1)) / 128.0f) * 4.0f;
    for (int k = 2; k <= 4; ++k)
        if (heard(k)) {
            stepAndRemember(k);
            out = DCO_xorCombine(out, (P(k) * L(k)) / 128.0f);
        }
    return out;
}

// All four step every sample, so level 0 mutes an oscillator without stopping its phase.
float additive()
{
    float out = 0.0f;
    for (int k = 1; k <= 4; ++k)
        out = addPrevious(k, out);
    return out;
}

// The fourteen FM algorithms; F is the feedback amount, r, t, x temporaries.
float fmAlgorithm(uint8_t algorithm)
{
    const float F = static_cast<float>(DCO_fm_feedback_u8);
    float r, t, x, out;
    switch (algorithm) {
    case 0:
        r = V(2);
        x = M(1, (r * L(2)) / 128.0f);
        out = ((x * L(1)) * 2.0f) / 128.0f;
        r = V(4);
        x = M(3, (r * L(4)) / 128.0f);
        return ((x * L(3)) * 2.0f) / 128.0f + out;
    case 1:
        r = V(4);
        t = (r * L(4)) / 128.0f;
        r = M(3, t);
        t = (r * L(3)) / 128.0f;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    case 2:
        // Operator 2 is fed F/128 of its own previous half-output kept in P(1), and operator 1
        // takes the new value.
        r = M(2, (P(1) * F) / 128.0f);
        P(1) = r / 2.0f;
        r = M(1, (P(1) * L(2)) / 128.0f);
        out = ((r * L(1)) * 2.0f) / 128.0f;
        r = V(4);
        x = M(3, (r * L(4)) / 128.0f);
        return ((x * L(3)) * 2.0f) / 128.0f + out;
    case 3:
        r = V(3);
        t = (r * L(3)) / 128.0f;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        r = M(1, t);
        out = ((r * 2.0f) * L(1)) / 128.0f;
        r = V(4);
        return ((r * 2.0f) * L(4)) / 128.0f + out;
    case 4:
        r = M(2, (P(1) * F) / 128.0f);
        P(1) = r / 2.0f;
        r = M(1, (P(1) * L(2)) / 128.0f);
        out = ((r * L(1)) * 2.0f) / 128.0f;
        out = (V(3) * L(3)) / 128.0f + out;
        return (V(4) * L(4)) / 128.0f + out;
    case 5:
        r = M(4, (P(4) * F) / 128.0f);
        P(4) = r / 2.0f;
        r = M(3, (P(4) * L(4)) / 128.0f);
        t = ((r * L(3)) * 2.0f) / 128.0f;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    case 6:
        r = M(3, (P(3) * F) / 128.0f);
        P(3) = r / 2.0f;
        r = M(2, (P(3) * L(3)) / 128.0f);
        t = ((r * L(2)) * 2.0f) / 128.0f;
        r = M(1, t);
        out = ((r * 2.0f) * L(1)) / 128.0f;
        r = V(4);
        return ((r * 2.0f) * L(4)) / 128.0f + out;
    case 7:
        r = M(2, (P(1) * F) / 128.0f);
        P(1) = r / 2.0f;
        r = M(1, (P(1) * L(2)) / 128.0f);
        out = ((r * L(1)) * 2.0f) / 128.0f;
        r = M(4, (P(3) * F) / 128.0f);
        P(3) = r / 2.0f;
        r = M(3, (P(3) * L(4)) / 128.0f);
        return ((r * L(3)) * 2.0f) / 128.0f + out;
    case 8:
        // Operator 2 is fed F/128 of the previous sample's operator-1 output.
        r = M(2, DCO_fm_feedback_sig_i16);
        r = M(1, (r * L(2)) / 128.0f);
        out = ((r * L(1)) * 2.0f) / 128.0f;
        DCO_fm_feedback_sig_i16 = (F * out) / 128.0f;
        r = V(4);
        x = M(3, (r * L(4)) / 128.0f);
        return ((x * L(3)) * 2.0f) / 128.0f + out;
    case 9:
        r = V(3);
        t = ((r * 2.0f) * L(3)) / 128.0f;
        r = V(4);
        t = ((r * 2.0f) * L(4)) / 128.0f + t;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    case 10:
        t = (V(3) * L(3)) / 128.0f;
        t = (V(4) * L(4)) / 128.0f + t;
        t = (V(2) * L(2)) / 128.0f + t;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    case 11: {
        // s keeps the memory before P(1) is overwritten, so operators 2 and 4 get the same
        // feedback; P(1) ends as their summed modulation x.
        const float s = P(1);
        r = M(2, (F * s) / 128.0f);
        P(1) = r / 2.0f;
        r = M(4, (F * s) / 128.0f);
        P(3) = r / 2.0f;
        x = (P(1) * L(2)) / 128.0f;
        x = (P(3) * L(4)) / 128.0f + x;
        r = M(1, x);
        out = ((r * L(1)) * 2.0f) / 128.0f;
        r = M(3, x);
        out = ((r * L(3)) * 2.0f) / 128.0f + out;
        P(1) = x;
        return out;
    }
    case 12:
        // P(4) is given operator 2's scaled output, so the feedback loop runs through operators 4,
        // 3 and 2.
        r = M(4, (P(4) * F) / 128.0f);
        t = r / 2.0f;
        t = (L(4) * t) / 128.0f;
        r = M(3, t);
        t = ((r * L(3)) * 2.0f) / 128.0f;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        P(4) = t;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    case 13:
        r = V(3);
        t = ((r * 2.0f) * L(3)) / 128.0f;
        r = M(2, t);
        t = (r * L(2)) / 128.0f;
        r = V(4);
        t = ((r * 2.0f) * L(4)) / 128.0f + t;
        r = M(1, t);
        return ((r * 4.0f) * L(1)) / 128.0f;
    default: // no algorithm: silence, and no oscillator moves
        return 0.0f;
    }
}

// An unknown model gives 0 and steps no oscillator.
float modelOutput()
{
    switch (DCO_synmode_e) {
    case DCO_RING_12: return ringMod12();
    case DCO_RING_1234: return ringMod1234();
    case DCO_XOR_12: return xor12();
    case DCO_XOR_1234: return xor1234();
    case DCO_ADDITIVE: return additive();
    case DCO_FM: return fmAlgorithm(DCO_fm_algorithm_u8);
    default: return 0.0f;
    }
}

// The operator's phase, shifted by m (65536 = one period), brought back into 0..P.
float shiftedPhase(float p, float P, float m)
{
    // m = 16384 moves the phase a quarter period forward.
    return enginemath::wrapIntoPeriod(p + (P * m) / 65536.0f, P);
}

float operatorTriangle(float p, float P, float m)
{
    // A period that is not positive and finite gives 0.
    if (!enginemath::isWrappablePeriod(P))
        return 0.0f;
    float e = enginemath::nearPeriod((P * m) / 65536.0f + p, P);
    while (e < 0.0f)
        e = P + e;
    // The wrap and the half test use the whole samples of e, the value all of it.
    float n = static_cast<float>(enginemath::truncToU32(e));
    while (n >= P) {
        e = e - P;
        n = static_cast<float>(enginemath::truncToU32(e));
    }
    // With P = 480 and e = 239.7, the test uses 239 < 240 and stays in the rising half.
    if (P / 2.0f > n)
        return (e * 131068.0f) / P - 32768.0f;
    return -(((P / -2.0f + e) * 131068.0f) / P - 32767.0f);
}

float operatorSine(float p, float P, float m)
{
    // Here m = 32768 is a whole turn, twice the shift the same m gives saw and pulse.
    const float a = enginemath::wrapIntoPeriod((p * 360.0f) / P + (m * 360.0f) / 32768.0f, 360.0f);
    return static_cast<float>(std::sin(static_cast<double>(a) * 3.141592653589793 / 180.0)) * 65534.0f;
}

float operatorWaveform(DCO_rt_t* rt, const DCO_set_t* set, float m)
{
    const float p = rt->phase_f;
    const float P = rt->period_f;
    switch (set->waveform_e) {
    case DCO_SAW: return (shiftedPhase(p, P, m) * 65534.0f) / P - 32768.0f;
    case DCO_TRIANGLE: return operatorTriangle(p, P, m);
    case DCO_PULSE: return rt->pw_f > shiftedPhase(p, P, m) ? 32767.0f : -32768.0f;
    case DCO_SINE: return operatorSine(p, P, m);
    // Noise ignores m.
    case DCO_NOISE: return DCO_noiseValue(rt);
    default: return 0.0f;
    }
}
} // namespace

float DCO_i16GetNextFMValue(DCO_rt_t* rt, const DCO_set_t* set, float m, const DADSR_rt_t* env, const DCO_set_t* vol)
{
    float v = 0.0f;
    if (rt->period_f != 0.0f) {
        v = operatorWaveform(rt, set, m);
        // The operator applies its volume LFO before its envelope.
        if (vol != nullptr && vol->level_u8 != 0)
            v = ((rt->volmod_f + 32768.0f) * v) / 65536.0f;
        if (env != nullptr)
            v = (DADSRH_u16GetOutput(env) * v) / 32767.0f;
    }
    v = DCO_subOscillator(rt, set, v, true);
    DCO_advancePhase(rt);
    return v;
}

// The model steps the oscillators first, so the modulation update sees this sample's crossings and
// wraps.
float DCO_i32GetDCOsOutput()
{
    const float out = modelOutput();
    DCO_vModulationUpdate();
    return out;
}
