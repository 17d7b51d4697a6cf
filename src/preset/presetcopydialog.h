#pragma once
#include "layout/presetcopydlg.h"

// "Copy Preset": asks onto which preset (1..12) the current one is copied. Created for
// each copy; "Copy" and "Cancel" end its modal run, and only "Copy" sets the copy flag.
// "Copy" with a text that is no preset number (out of the range, empty) leaves the dialog
// open, with a line beside the field that says which numbers are presets.
class PresetCopyDialog : public PresetCopyDlg
{
public:
    // The identifier and position are not used: the dialog centres itself.
    PresetCopyDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition);

    bool getCopyFlag() const { return m_copy; }
    // The destination preset 1..12, as typed; 0 while the field names none.
    int getDestination() const;

protected:
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    bool m_copy = false;
};
