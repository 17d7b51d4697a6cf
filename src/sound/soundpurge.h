#pragma once

class Ziduz2000;

// Purge: cuts a sound's sample down to its start point .. end point - 1, so that it takes
// no more instrument memory than it plays. The kept words move to the slot's beginning,
// their last four become silence (they are left out of the peak), they are normalised
// to the full 12-bit range, everything behind them in the slot becomes silence, the
// sound's addresses are rebased to start at 0 and memory is laid out anew. Needs no
// window; sends nothing.
namespace SoundPurge {

// The minimum kept range: its last four words become silence.
constexpr unsigned kSilencedWords = 4;

// False, with nothing changed, unless the sound holds a sample and its start point a and
// end point b satisfy a + 4 <= b <= the slot's 526,336 words. Loop points before the
// start point, also those before the sample's first word, become 0.
bool purge(Ziduz2000& image, unsigned char sound);

} // namespace SoundPurge
