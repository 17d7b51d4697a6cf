#pragma once
#include <cstdint>

class Ziduz2000;

// What the sound page plays when the user previews the current sound: the words, their
// count, whether they repeat and the rate, by the loop editor's play mode and the sound's
// reverse and back-and-forth bits. Forward previews point into the sound's slot;
// reversed and back-and-forth ones are written into the caller's buffer of kBufferWords.
// Needs no window and allocates nothing.
namespace SoundPreview {

// The loop editor's play mode; any other value (no item selected) plays nothing.
enum Mode : unsigned { WHOLE_SAMPLE = 0, SUSTAIN_LOOP = 1, RELEASE_LOOP = 2 };

// Twice a slot: the longest back-and-forth preview of a loop inside the slot fits.
constexpr uint32_t kBufferWords = 2 * 526336;

struct Preview {
    bool playable = false; // false: nothing is to be played
    const uint16_t* words = nullptr;
    uint32_t count = 0;
    bool loop = false;
    unsigned rate = 0; // Hz
};

// The whole sample is start point .. end point - 1 once; a loop is its start .. its end,
// both included, repeated. Not playable for an unknown mode, an end before its start, or
// a range that would reach a word at or beyond the slot's end. A back-and-forth release
// loop of n words plays 2n - 2 words (one word: that word alone).
Preview build(const Ziduz2000& image, unsigned char sound, unsigned mode, uint16_t* buffer);

} // namespace SoundPreview
