#pragma once
#include <wx/panel.h>

class MyPanel;
class PresetPanelImpl;
class Ziduz2000;
class wxToggleButton;

// The controller of the " Presets " page: it holds the current preset (0..11) for the
// preset page, relays activation and refresh from the main panel to it, and carries out
// the page's file and copy commands.
class MyPresetParam : public wxPanel
{
public:
    static constexpr unsigned kPresets = 12;

    MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset);

    // The page from the image.
    void updateGUI();
    // Preset 0..11 becomes current and is shown; larger numbers are ignored.
    void activatePreset(unsigned char preset);
    // Nothing on this page changes during a transfer.
    void transferStarted() {}
    void transferEnded() {}

    // The page's context menu commands.
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);

    unsigned char getCurrentPreset() const { return m_preset_u8; }
    PresetPanelImpl* getPage() const { return m_page; }
    wxToggleButton* getPresetButton(unsigned index) const;

private:
    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_preset_u8;
    PresetPanelImpl* m_page = nullptr;
};
