#pragma once
#include <memory>
#include <wx/dialog.h>

class DialogFont;
class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxToggleButton;

// Layout of the map copy dialog: "Destination:" with an editable list of the maps and a
// hidden line beside it for typed text, "Copy Sound Mappings", and the "Copy" and "Cancel"
// buttons. Every handler only lets the event go on; MapCopyDialog does the work.
class MapCopyDlg : public wxDialog
{
public:
    MapCopyDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE);
    ~MapCopyDlg() override;

    wxComboBox* getDestinationBox() const { return m_destination; }
    wxCheckBox* getSoundMappingsBox() const { return m_soundMappings; }
    wxToggleButton* getCopyButton() const { return m_copy; }
    wxToggleButton* getCancelButton() const { return m_cancel; }

protected:
    virtual void OnDestinationChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

    wxStaticText* m_destinationLabel = nullptr;
    wxComboBox* m_destination = nullptr;
    wxStaticText* m_destinationProblem = nullptr;
    wxCheckBox* m_soundMappings = nullptr;
    wxStaticText* m_gap = nullptr;
    wxToggleButton* m_copy = nullptr;
    wxToggleButton* m_cancel = nullptr;

private:
    std::unique_ptr<DialogFont> m_font;
};
