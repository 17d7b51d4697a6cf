/*
 * Turns an output rate index into how many keys below and above the note stay playable, and builds
 * the per-key marks the keyboard paints.
 */
#include "wavegen/wavekeyband.h"

#include "controls/keyboardgeometry.h"

namespace WaveKeyBand {
namespace {
Mark bandMark(unsigned key)
{
    return KeyboardGeometry::isBlackKey(key) ? Mark::BlackBand : Mark::Band;
}
} // namespace

bool spanForRate(uint32_t rateIndex, Span* span)
{
    switch (rateIndex) {
    case 0: *span = {18, 24}; return true;
    case 1: *span = {18, 12}; return true;
    case 2: *span = {23, 7}; return true;
    default: return false;
    }
}

Marks marks(uint8_t note, uint8_t below, uint8_t above)
{
    Marks result{};
    result.fill(Mark::None);
    result[note] = Mark::Note;
    // With note 36 at rate index 2 (23 below, 7 above) the band covers keys 13..35 and 37..43.
    for (int i = 0; i < below; ++i) {
        const int key = int(note) - i - 1;
        if (key > 0)
            result[key] = bandMark(unsigned(key));
    }
    for (int i = 0; i < above; ++i) {
        // Upper keys wrap: note 250 with 7 above marks 251..255, then 0 and 1.
        const unsigned key = (unsigned(note) + unsigned(i) + 1) % 256;
        result[key] = bandMark(key);
    }
    return result;
}

} // namespace WaveKeyBand
