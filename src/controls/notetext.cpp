/*
 * Holds a key label's text and colour; labels sort by text alone.
 */
#include "controls/notetext.h"

NoteText::NoteText(const wxString& text, const wxColour& colour) : text(text), colour(colour) {}

bool NoteText::operator<(const NoteText& other) const
{
    return text.compare(other.text) < 0;
}
