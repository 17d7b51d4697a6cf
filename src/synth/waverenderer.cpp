/*
 * Renders a note by driving the engine's globals directly; apart from the per-word deviations it
 * holds no state of its own. A render resets the runtime states, may key the note on once only to
 * read an oscillator's period for the length, resets again, keys on, discards one tick and reads
 * back one FIFO entry per tick; normalize then scales the deviations into the caller's buffer.
 */
#include "synth/waverenderer.h"

#include "synth/dadsr.h"
#include "synth/dco.h"
#include "synth/enginemath.h"
#include "synth/synthengine.h"

#include <algorithm>

namespace {
constexpr int32_t kSilence = 2048;
constexpr int32_t kEntryDivisor = 64;
constexpr float kLargestDeviation = 2047.5f;
constexpr uint64_t kDco1IntervalExtra = 2;
constexpr uint64_t kOtherIntervalFactor = 4;

void restartEnvelope(DADSR_rt_t* rt)
{
    rt->state_e = DADSR_ATTACK;
    rt->tick_cnt_u64 = 0;
}

void restartOscillator(DCO_rt_t* rt)
{
    rt->phase_f = 0.0f;
    rt->period_f = 0.0f;
}
} // namespace

WaveRenderer::WaveRenderer() : m_deviation(kBufferWords, 0) {}

void WaveRenderer::resetSynth()
{
    for (int i = 0; i < DCO_COUNT; ++i) {
        restartOscillator(&DCO_dco_rt_as[i]);
        restartOscillator(&DCO_volmod_rt_as[i]);
        restartEnvelope(&DADSR_dcoout_rt_as[i]);
        restartEnvelope(&DADSR_pwmmod_rt_as[i]);
        restartEnvelope(&DADSR_freqmod_rt_as[i]);
    }
    restartEnvelope(&DADSR_vcamod_rt_s);
    SYNENG_sample_in_idx_u16 = 0;
    SYNENG_sample_out_idx_u16 = 0;
}

uint32_t WaveRenderer::holdLength(uint64_t words)
{
    return static_cast<uint32_t>(std::clamp<uint64_t>(words, kShortestWords, kBufferWords));
}

int32_t WaveRenderer::deviationOf(uint32_t entry)
{
    // Example: 131392 gives 2053 − 2048 = 5; an entry stored from a negative sum reads negative
    // once cast to int32.
    return static_cast<int32_t>(entry) / kEntryDivisor - kSilence;
}

uint32_t WaveRenderer::lengthFor(uint32_t sampleWords, uint32_t lengthMode, uint8_t note)
{
    if (lengthMode == LENGTH_FIXED || lengthMode > LENGTH_DCO4)
        return holdLength(sampleWords);
    SYNENG_vKeyOn(note, kVelocity);
    // Key-on leaves the period in next_period_f, and mode n reads oscillator n − 1. A period of
    // 100.9 truncates to 100, giving 102 words for DCO1 and 400 for the others.
    const uint64_t period = enginemath::truncToU32(DCO_dco_rt_as[lengthMode - 1].next_period_f);
    if (lengthMode == LENGTH_DCO1)
        return holdLength(period + kDco1IntervalExtra);
    return holdLength(period * kOtherIntervalFactor);
}

uint32_t WaveRenderer::render(uint16_t* buffer, uint32_t sampleWords, uint32_t lengthMode, uint8_t note)
{
    resetSynth();
    const uint32_t words = lengthFor(sampleWords, lengthMode, note);
    // Resets again so the key-on made by lengthFor does not carry into the rendered note.
    resetSynth();
    SYNENG_vKeyOn(note, kVelocity);
    SYNENG_vHandler(); // its sample is thrown away
    // Rewinding after the discarded tick puts the first kept sample at FIFO index 0, where the
    // loop reads it.
    SYNENG_sample_in_idx_u16 = 0;
    SYNENG_sample_out_idx_u16 = 0;
    for (uint32_t i = 0; i < words; ++i) {
        SYNENG_vHandler();
        // Each tick puts exactly one entry into the FIFO, so the reader never finds it empty.
        m_deviation[i] = deviationOf(SYNENG_buf_au32[SYNENG_sample_out_idx_u16]);
        if (++SYNENG_sample_out_idx_u16 >= SYNENG_FIFO_SIZE)
            SYNENG_sample_out_idx_u16 = 0;
    }
    normalize(buffer, words);
    return words;
}

void WaveRenderer::normalize(uint16_t* buffer, uint32_t words) const
{
    int64_t largest = 0;
    int64_t smallest = 0;
    for (uint32_t i = 0; i < words; ++i) {
        largest = std::max<int64_t>(largest, m_deviation[i]);
        smallest = std::min<int64_t>(smallest, m_deviation[i]);
    }
    const int64_t peak = std::max(largest, -smallest);
    if (peak == 0) {
        std::fill(buffer, buffer + words, static_cast<uint16_t>(kSilence));
        return;
    }
    // Example: peak 1000 gives scale 2.0475, so −1000 becomes −2047 after truncation and then word
    // 1, while 1000 becomes word 4095.
    const float scale = kLargestDeviation / static_cast<float>(peak);
    for (uint32_t i = 0; i < words; ++i)
        buffer[i] = static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(m_deviation[i]) * scale) + kSilence);
}
