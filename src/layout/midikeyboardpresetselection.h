#pragma once
#include <wx/panel.h>

class wxToggleButton;

// Layout of the MIDI keyboard window's row of twelve preset buttons "1".."12", which
// share the row's width. Every handler only lets the event go on; MIDIKeyPresetSelImpl
// does the work.
class MIDIKeyboardPresetSelection : public wxPanel
{
public:
    static constexpr int kPresets = 12;
    static constexpr int kWidth = 995;

    MIDIKeyboardPresetSelection(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxSize(kWidth, 39), long style = wxTAB_TRAVERSAL);
    ~MIDIKeyboardPresetSelection() override;

    // Button n is m_presetButton[n - 1].
    wxToggleButton* m_presetButton[kPresets] = {};

protected:
    virtual void OnSelectPreset1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset9(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset11(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSelectPreset12(wxCommandEvent& event) { event.Skip(); }

private:
    static wxObjectEventFunction handlerOf(int button);
};
