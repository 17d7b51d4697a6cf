#pragma once
#include <cstdint>

class Audio;
class SampleDialogs;
class wxWindow;

// Starts the words the player holds, once or looped, at `rate`. When the player cannot
// start, one error box over `parent` says why. True when it plays.
bool playPreview(Audio& player, bool loop, uint32_t rate, SampleDialogs& dialogs, wxWindow* parent);
