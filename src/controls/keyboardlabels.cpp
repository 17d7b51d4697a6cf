/*
 * Places key labels from the geometry: anchor gives the first label's corner on one key, and
 * placeList stacks each key's labels upward from it, dropping any that would leave the control.
 */
#include "controls/keyboardlabels.h"

#include <algorithm>

wxPoint KeyboardLabels::anchor(unsigned note, bool upper, const wxSize& text) const
{
    const int k = m_geometry.keyCoordinate(note);
    if (KeyboardGeometry::isBlackKey(note)) {
        // Centred on the black key; its anchor lies left of the painted edge, hence the 2.
        const int x = k + (m_geometry.blackKeyWidth() - text.x) / 2 + 2;
        const int bottom = upper ? m_geometry.blackKeyHeight() / 2 : m_geometry.blackKeyHeight();
        return wxPoint(x, bottom - text.y);
    }
    if (upper)
        return wxPoint(k, m_geometry.whiteKeyHeight() / 2 - text.y);
    return wxPoint(k + (m_geometry.whiteKeyWidth() - text.x) / 2, m_geometry.whiteKeyHeight() - text.y);
}

void KeyboardLabels::placeList(const NoteTextMap& texts, bool upper, const Measure& measure,
                               std::vector<Placed>& out) const
{
    for (const auto& [note, list] : texts) {
        if (!KeyboardGeometry::isDrawn(note))
            continue;
        std::vector<NoteText> sorted = list;
        // Copied since the input is const; the stable sort keeps equal labels in the order they
        // were added.
        std::stable_sort(sorted.begin(), sorted.end());
        int stacked = 0;
        for (const NoteText& label : sorted) {
            if (label.getText().empty())
                continue;
            const wxSize size = measure(label.getText());
            wxPoint at = anchor(note, upper, size);
            at.y -= stacked;
            // A dropped label still raises the next, so once one goes above the top, the rest of
            // that key follow.
            stacked += size.y;
            if (at.x >= 0 && at.y >= 0)
                out.push_back({label.getText(), label.getColour(), at});
        }
    }
}

std::vector<KeyboardLabels::Placed> KeyboardLabels::place(const NoteTextMap& lower, const NoteTextMap& upper,
                                                          const Measure& measure) const
{
    std::vector<Placed> out;
    placeList(lower, false, measure, out);
    placeList(upper, true, measure, out);
    return out;
}
