#include "controls/blacktogglebutton.h"

namespace {
const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
} // namespace

BlackToggleButton::BlackToggleButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxToggleButton(parent, id, label, position, size, style)
{
    SetForegroundColour(kWhite);
    SetBackgroundColour(kBlack);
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

void BlackToggleButton::showState()
{
    const bool pressed = GetValue();
    if (pressed == m_shownPressed)
        return;
    m_shownPressed = pressed;
    SetForegroundColour(pressed ? kBlack : kWhite);
    SetBackgroundColour(pressed ? kWhite : kBlack);
}
