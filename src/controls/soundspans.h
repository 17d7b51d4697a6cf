#pragma once
#include "core/base/keyranges.h"

#include <vector>

class Keyboard;

// Shows where sounds play on an on-screen keyboard: every key of a span takes its sound's
// colour (darker on black keys) and the sound's number stands on the span's label key.
// For a keyboard's setupKeyboadInfo, after it has reset the key colours.
enum class KeyHalves { Upper, Lower, Both };

void showSoundSpans(Keyboard& keyboard, const std::vector<KeyRanges::SoundSpan>& spans, KeyHalves halves,
                    bool upperLabels);
