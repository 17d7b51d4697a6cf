/*
 * Turns pointer positions into lists of hook calls. Keys are read from the click-area list in
 * order, and velocity is taken from the click's height percentage.
 */
#include "controls/keyboardgesture.h"

namespace keygesture {

uint8_t velocityFromHeightPercent(uint8_t heightPercent)
{
    // 50 % gives 6350 / 100 = 63; 100 % gives 127.
    return uint8_t(unsigned(heightPercent) * 127 / 100);
}

std::optional<KeyState> keyAt(std::vector<ClickArea>& areas, long x, long y)
{
    // Checked first so the 16-bit casts cannot wrap a far point onto a key.
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF)
        return std::nullopt;
    for (ClickArea& area : areas) {
        if (area.isClicked(uint16_t(x), uint16_t(y)))
            return KeyState{uint8_t(area.getValue()), velocityFromHeightPercent(area.getHeightPercent())};
    }
    return std::nullopt;
}

std::vector<HookCall> leftPress(std::vector<ClickArea>& areas, long x, long y)
{
    if (auto key = keyAt(areas, x, y))
        return {{Hook::NoteOn, *key}};
    return {};
}

std::vector<HookCall> leftRelease(KeyState current)
{
    return {{Hook::NoteOff, current}};
}

std::vector<HookCall> rightPress(std::vector<ClickArea>& areas, long x, long y)
{
    if (auto key = keyAt(areas, x, y))
        return {{Hook::RightClick, *key}};
    return {};
}

std::vector<HookCall> leftDrag(std::vector<ClickArea>& areas, long x, long y, KeyState current)
{
    auto key = keyAt(areas, x, y);
    // Moving within the same note at another height changes nothing, so the first press's velocity
    // stays.
    if (!key || key->note == current.note)
        return {};
    return {{Hook::NoteOff, current}, {Hook::NoteOn, *key}};
}

} // namespace keygesture
