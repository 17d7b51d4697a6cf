#pragma once
#include "synth/dco.h"

// Steps shared by the plain oscillator step and the FM operator step.

// The waveform's value at the record's current phase (noise draws or holds).
float DCO_waveformValue(DCO_rt_t* rt, const DCO_set_t* set);
// The held or newly drawn noise value.
float DCO_noiseValue(DCO_rt_t* rt);
// Crossfades v with the sub-oscillator's square and advances the sub-oscillator; the FM
// operator forms the square's levels by integer division (`integerLevels`).
float DCO_subOscillator(DCO_rt_t* rt, const DCO_set_t* set, float v, bool integerLevels);
// One sample on: wraps keeping the remainder and takes over the next period and width.
void DCO_advancePhase(DCO_rt_t* rt);
// The XOR models' combination: both values truncated to 32-bit integers, combined bit by
// bit, the low 16 bits read back as a signed number.
float DCO_xorCombine(float a, float b);
