/*
 * For each span, colours every key from first to last inclusive with its sound's colour, then puts
 * the sound's number on the span's label key, passing upperLabels on.
 */
#include "controls/soundspans.h"

#include "controls/keyboard.h"

void showSoundSpans(Keyboard& keyboard, const std::vector<KeyRanges::SoundSpan>& spans, KeyHalves halves,
                    bool upperLabels)
{
    for (const KeyRanges::SoundSpan& span : spans) {
        for (unsigned key = span.first; key <= span.last; ++key) {
            const auto note = static_cast<unsigned char>(key); // spans end at 255 at the most
            const SoundColour c = KeyRanges::colourOnKey(span.sound, Keyboard::isBlackKey(note));
            const wxColour colour(c.red, c.green, c.blue);
            // Upper colours only the upper halves, Lower only the lower, Both each half.
            if (halves != KeyHalves::Lower)
                keyboard.setUpperNoteColour(note, colour);
            if (halves != KeyHalves::Upper)
                keyboard.setLowerNoteColour(note, colour);
        }
        // Numbers count from one: sound 0 is labelled "1".
        keyboard.addBlackNoteText(static_cast<unsigned char>(span.labelKey), wxString::Format("%d", span.sound + 1),
                                  upperLabels);
    }
}
