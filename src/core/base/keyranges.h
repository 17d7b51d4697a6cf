#pragma once
#include "core/base/soundpalette.h"

#include <cstdint>
#include <vector>

// Where each sound of a keyboard layout plays: every sound has a high key, and it covers
// the keys above the previous sound's high key up to its own. The map keyboard and the
// preset keyboard collect their (high key, sound) lists by their own rules and share the
// walk, the colours and the lookup here.
namespace KeyRanges {

// The keyboards show keys 36..96; a walk never starts a range above the top one.
constexpr unsigned kTopShownKey = 96;

struct SoundHighKey {
    uint8_t highKey;
    uint8_t sound; // 0..15
};

// The keys first..last (inclusive) that one sound covers; empty when last < first. The
// label goes on `labelKey`, the high key brought down to the top shown key. Keys are
// counted wider than 8 bits: a high key of 255 ends the range at 255.
struct SoundSpan {
    uint8_t sound;
    unsigned first;
    unsigned last;
    unsigned labelKey;

    bool empty() const { return last < first; }
    bool holds(unsigned key) const { return key >= first && key <= last; }
};

// By high key; equal high keys in ascending sound order.
void sortByHighKey(std::vector<SoundHighKey>& list);

// Walks a sorted list from `startKey`: each sound covers the keys from the start key up to
// its high key, then the start key becomes min(high key, 96) + 1.
std::vector<SoundSpan> walk(const std::vector<SoundHighKey>& sorted, unsigned startKey = 0);

// The sounds whose spans hold `key` (on the shown keys at most one).
std::vector<uint8_t> soundsAt(const std::vector<SoundSpan>& spans, unsigned key);

// A black key shows the sound's colour 50 darker in each channel, not below 0.
SoundColour darkenedForBlackKey(SoundColour colour);
// The colour of a sound on a key: its palette colour, darkened on a black key.
SoundColour colourOnKey(unsigned sound, bool blackKey);

} // namespace KeyRanges
