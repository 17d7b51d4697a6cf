#pragma once
#include "app/eventdelivery.h"
#include "layout/soundcopydlg.h"

// The "Copy Sound" dialog of the sound page: which sound to copy onto and whether only the
// analogue parameters go. The page creates it once and shows it for every "Copy", so the
// destination and the check box stay as the user left them. Only "Copy" ends a showing
// with the copy flag set; "Cancel", Escape and the close box leave it clear. "Copy" with a
// text that is no sound number (out of the range, empty) leaves the dialog open, with a
// line beside the field that says which numbers are sounds.
class SoundCopyDialog : public SoundCopyDlg
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    SoundCopyDialog(wxWindow* parent, wxWindowID id, const wxPoint& position);

    // Clears the copy flag and pops both buttons up before the dialog is shown.
    int ShowModal() override;

    bool getCopyFlag() const { return m_copy; }
    bool getCopyParametersOnly() const;
    // 1..16, as typed; 0 while the field names none.
    int getDestination() const;

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void close(int answer);

    bool m_copy = false;
};
