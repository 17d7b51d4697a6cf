#pragma once
#include <cstdint>

// MIDI note → frequency in millihertz, equal temperament around A4 = 440 Hz.
extern uint32_t FREQ_table_mHz_u32[128];

// The note's frequency; notes above 126 read note 126 (11839822 mHz), so 127 is never
// returned.
uint32_t FREQ_u32GetFreq(uint8_t note);
