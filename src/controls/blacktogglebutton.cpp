/*
 * Keeps the button's colours in step with its pressed state, swapping text and background whenever
 * a click or SetValue changes it.
 */
#include "controls/blacktogglebutton.h"

BlackToggleButton::BlackToggleButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxToggleButton(parent, id, label, position, size, style), m_text(255, 255, 255), m_background(0, 0, 0)
{
    // Starts released, matching m_shownPressed's initial false.
    paint(false);
    // A click flips the button before anyone hears of it.
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
        showState();
        event.Skip();
    });
}

void BlackToggleButton::SetValue(bool pressed)
{
    wxToggleButton::SetValue(pressed);
    showState();
}

void BlackToggleButton::setReleasedColours(const wxColour& text, const wxColour& background)
{
    m_text = text;
    m_background = background;
    // Repaints in the state last shown, so a pressed button stays inverted with the new colours.
    paint(m_shownPressed);
}

void BlackToggleButton::showState()
{
    const bool pressed = GetValue();
    // An unchanged state costs no repaint.
    if (pressed == m_shownPressed)
        return;
    m_shownPressed = pressed;
    paint(pressed);
}

void BlackToggleButton::paint(bool pressed)
{
    SetForegroundColour(pressed ? m_background : m_text);
    SetBackgroundColour(pressed ? m_text : m_background);
}
