#pragma once
#include <wx/tglbtn.h>

// A toggle button drawn as the instrument's own buttons are, white text on black. GTK
// does not show the pressed state over a background colour of the program's own, so a
// pressed button is drawn the other way round, black on white.
class BlackToggleButton : public wxToggleButton
{
public:
    BlackToggleButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);

    void SetValue(bool pressed) override;

    // The colours of the released button, for one that is not black; pressed, it swaps them.
    void setReleasedColours(const wxColour& text, const wxColour& background);

private:
    void showState();
    void paint(bool pressed);

    wxColour m_text;
    wxColour m_background;
    bool m_shownPressed = false;
};
