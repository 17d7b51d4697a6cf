/*
 * A played key hands its note to the generator, which marks the keyboard and renders;
 * highlightNotes paints the note and its playable band from WaveKeyBand's marks, black band keys
 * in a darker band colour.
 */
#include "wavegen/wavekeyboard.h"

#include "wavegen/wavegen.h"
#include "wavegen/wavekeyband.h"

#include <algorithm>

namespace {
constexpr int kBlackBandDarker = 50;

wxColour darker(const wxColour& colour)
{
    // Each channel drops by 50 and stops at 0: a band colour of (120, 200, 30) gives (70, 150, 0).
    auto channel = [](unsigned char value) { return static_cast<unsigned char>(std::max(0, value - kBlackBandDarker)); };
    return wxColour(channel(colour.Red()), channel(colour.Green()), channel(colour.Blue()));
}
} // namespace

wxColour WaveKeyboard::blackBandColour()
{
    return darker(bandColour());
}

WaveKeyboard::WaveKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, WaveGen* generator)
    : Keyboard(parent, id, position, size), m_generator(generator)
{
}

void WaveKeyboard::noteOn()
{
    m_generator->setNote(currentNote);
}

void WaveKeyboard::highlightNotes(unsigned char note, unsigned char below, unsigned char above)
{
    // The reset comes first so that keys marked for an earlier note or rate lose their colour;
    // keys marked None keep the reset colour.
    resetKeyboardColours();
    const WaveKeyBand::Marks marks = WaveKeyBand::marks(note, below, above);
    for (unsigned key = 0; key < marks.size(); ++key) {
        wxColour colour;
        switch (marks[key]) {
        case WaveKeyBand::Mark::Note: colour = noteColour(); break;
        case WaveKeyBand::Mark::Band: colour = bandColour(); break;
        case WaveKeyBand::Mark::BlackBand: colour = blackBandColour(); break;
        case WaveKeyBand::Mark::None: continue;
        }
        setUpperNoteColour(static_cast<unsigned char>(key), colour);
        setLowerNoteColour(static_cast<unsigned char>(key), colour);
    }
    Refresh(true);
}
