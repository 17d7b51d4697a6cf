#pragma once
#include <cstdint>
#include <vector>

// Renders one note of the synthesis engine into 12-bit sample words: reset, key-on with
// velocity 127, one discarded tick, one tick per word, then normalising so the largest
// deviation from 2048 becomes 2047. No window involved: the wave generator dialog wraps
// it, and tests and benchmarks use it directly.
class WaveRenderer
{
public:
    // Every length rendered lies within these bounds (the caller's buffer holds the most).
    static constexpr uint32_t kBufferWords = 262144;
    static constexpr uint32_t kShortestWords = 3;
    static constexpr uint8_t kVelocity = 127;

    enum length_mode_te : uint32_t { LENGTH_FIXED = 0, LENGTH_DCO1 = 1, LENGTH_DCO2 = 2, LENGTH_DCO3 = 3, LENGTH_DCO4 = 4 };

    WaveRenderer();

    // Renders `note` into `buffer` (kBufferWords words). In fixed mode (and any mode above
    // 4) the length is `sampleWords`, otherwise the interval of the mode's oscillator.
    // Returns the length used, held to kShortestWords..kBufferWords.
    uint32_t render(uint16_t* buffer, uint32_t sampleWords, uint32_t lengthMode, uint8_t note);

    // Restarts the oscillators, their volume LFOs and envelopes, the VCA envelope and the
    // sample FIFO for a new note; nothing else.
    static void resetSynth();
    // The length the mode gives for `note` (keys the note on for an interval mode).
    static uint32_t lengthFor(uint32_t sampleWords, uint32_t lengthMode, uint8_t note);
    static uint32_t holdLength(uint64_t words);
    // A FIFO entry's deviation from 2048: the entry read as signed, divided by 64
    // truncating toward zero.
    static int32_t deviationOf(uint32_t entry);

    // Each word's deviation from 2048 before normalising, kept in 32 bits (the engine's
    // output can exceed what a 16-bit word holds). Valid for the last render's length.
    const std::vector<int32_t>& deviations() const { return m_deviation; }

private:
    void normalize(uint16_t* buffer, uint32_t words) const;

    std::vector<int32_t> m_deviation;
};
