#pragma once
#include <array>
#include <wx/dialog.h>

class MIDI;
class MidiKeys;
class MyPanel;
class Ziduz2000;
class wxToggleButton;

// The MIDI keyboard window: a top-level window of its own (no parent) from which the user
// plays the instrument: a row of preset buttons that select a preset everywhere, and a
// keyboard that sends notes. It opens the MIDI ports when they are closed and sends
// nothing while a transfer runs. Its close box only hides it.
class MIDIKeyboardDlg : public wxDialog
{
public:
    static constexpr unsigned kPresets = 12;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

    // Not shown by the constructor.
    MIDIKeyboardDlg(const wxString& title, const wxPoint& position, int width, int height, MyPanel* panel,
                    MIDI* midi, Ziduz2000* image);

    // While true, playing the window's keyboard sends no MIDI messages.
    void setMIDIInhibit(bool inhibit);
    bool getMIDIInhibit() const { return m_inhibit; }
    // Presses the button of preset 0..11; a larger number presses none.
    void activatePreset(unsigned char preset);
    // A preset button was pressed: the main panel makes that preset current everywhere.
    void presetSelected(unsigned char preset);

    wxToggleButton* getPresetButton(unsigned index) const { return m_buttons[index]; }
    wxWindow* getKeys() const;

private:
    wxSizer* createPresetRow();
    void OnClose(wxCloseEvent& event);

    MyPanel* m_panel;
    MIDI* m_midi;
    Ziduz2000* m_image;
    bool m_inhibit = false;
    std::array<wxToggleButton*, kPresets> m_buttons{};
    MidiKeys* m_keys = nullptr;
};
