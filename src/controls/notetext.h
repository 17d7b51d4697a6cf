#pragma once
#include <wx/colour.h>
#include <wx/string.h>

// One label on a key: its text and the colour it is written in.
class NoteText
{
public:
    NoteText(const wxString& text, const wxColour& colour);

    const wxString& getText() const { return text; }
    const wxColour& getColour() const { return colour; }

    // Labels of a key are stacked in the order of their texts alone, compared byte by
    // byte ("10" before "2").
    bool operator<(const NoteText& other) const;

private:
    wxString text;
    wxColour colour;
};
