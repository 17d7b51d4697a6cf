#pragma once
#include "controls/clickarea.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the mouse does to the keyboard, without a window: each function takes the pointer
// position (and the key currently held) and returns the hooks to call, in order, each
// with the note and velocity that must be current while it runs.
namespace keygesture {

struct KeyState {
    uint8_t note = 0;
    uint8_t velocity = 0;
    bool operator==(const KeyState& other) const { return note == other.note && velocity == other.velocity; }
};

enum class Hook { NoteOn, NoteOff, RightClick };

struct HookCall {
    Hook hook;
    KeyState state;
    bool operator==(const HookCall& other) const { return hook == other.hook && state == other.state; }
};

// Velocity 0..127 from how far down the key the click lies (0 % at the top).
uint8_t velocityFromHeightPercent(uint8_t heightPercent);

// The first area in list order that holds the point, with the velocity of a click there.
// Points left of or above the control, or beyond 16-bit coordinates, hit nothing.
std::optional<KeyState> keyAt(std::vector<ClickArea>& areas, long x, long y);

// Left press or double click: note-on for the key under the pointer, if any.
std::vector<HookCall> leftPress(std::vector<ClickArea>& areas, long x, long y);
// Left release: always a note-off for the key that is current.
std::vector<HookCall> leftRelease(KeyState current);
// Right press: a right click for the key under the pointer, if any.
std::vector<HookCall> rightPress(std::vector<ClickArea>& areas, long x, long y);
// Motion with the left button held: onto another key, note-off for the old key and
// note-on for the new one; within the same key or over no key, nothing.
std::vector<HookCall> leftDrag(std::vector<ClickArea>& areas, long x, long y, KeyState current);

} // namespace keygesture
