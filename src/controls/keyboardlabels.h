#pragma once
#include "controls/keyboardgeometry.h"
#include "controls/notetext.h"

#include <functional>
#include <map>
#include <vector>
#include <wx/gdicmn.h>

// Labels per note, in the order they were added.
using NoteTextMap = std::map<unsigned char, std::vector<NoteText>>;

// Where the key labels go: per key, sorted by text and stacked upward, the lower list
// from the key's bottom edge, the upper list from the key's middle.
class KeyboardLabels
{
public:
    struct Placed {
        wxString text;
        wxColour colour;
        wxPoint topLeft;
    };
    // Size of a text in the font it will be drawn in.
    using Measure = std::function<wxSize(const wxString&)>;

    explicit KeyboardLabels(const KeyboardGeometry& geometry) : m_geometry(geometry) {}

    // Everything to draw, in drawing order: all lower lists, then all upper lists, each
    // over notes 36..96 ascending. Empty texts take no room; labels that would start
    // left of or above the control, and labels of notes outside 36..96, are left out.
    std::vector<Placed> place(const NoteTextMap& lower, const NoteTextMap& upper, const Measure& measure) const;

    // Top-left corner of the first (lowest) label of a key before stacking.
    wxPoint anchor(unsigned note, bool upper, const wxSize& text) const;

private:
    void placeList(const NoteTextMap& texts, bool upper, const Measure& measure, std::vector<Placed>& out) const;

    const KeyboardGeometry& m_geometry;
};
