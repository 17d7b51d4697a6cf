#pragma once
#include <array>
#include <wx/panel.h>

class MyPanel;
class Ziduz2000;
class wxStaticText;
class wxToggleButton;

// The controller of the " Presets " page: it holds the current preset (0..11), offers a
// button per preset (a click goes through the main panel, which also tells the MIDI
// keyboard window and the instrument) and shows the current preset's settings.
class MyPresetParam : public wxPanel
{
public:
    static constexpr unsigned kPresets = 12;

    MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset);

    void updateGUI();
    // Preset 0..11 becomes current, its button pressed; larger numbers are ignored.
    void activatePreset(unsigned char preset);
    // Nothing on this page changes during a transfer.
    void transferStarted() {}
    void transferEnded() {}

    unsigned char getCurrentPreset() const { return m_preset_u8; }
    wxToggleButton* getPresetButton(unsigned index) const { return m_buttons[index]; }

private:
    wxSizer* createPresetButtons();
    void pressOnly(unsigned char preset);
    void OnSelectPreset(unsigned char preset);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_preset_u8;
    std::array<wxToggleButton*, kPresets> m_buttons{};
    wxStaticText* m_summary = nullptr;
};
