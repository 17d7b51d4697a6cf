#pragma once
#include <cstdint>

// The current sound's sample words as the loop editor reads them: a position inside
// 0..W − 1 gives its word, any other position (before the sample, or at or past its
// end) reads as silence, 2048. The points of a damaged record may lie beyond the
// sample, and the searches look a few words past a point; none of that may read outside
// the slot, and silence is what a player hears there.
class BoundedSamples
{
public:
    static constexpr uint16_t kSilence = 2048;

    BoundedSamples() = default;
    // `words` must hold at least `count` words (a slot holds 526,336).
    BoundedSamples(const uint16_t* words, uint32_t count) : m_words(words), m_count(words != nullptr ? count : 0) {}

    uint16_t at(int64_t position) const
    {
        return position >= 0 && position < int64_t(m_count) ? m_words[position] : kSilence;
    }
    uint32_t size() const { return m_count; }

private:
    const uint16_t* m_words = nullptr;
    uint32_t m_count = 0;
};
