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

private:
    void showState();

    bool m_shownPressed = false;
};
