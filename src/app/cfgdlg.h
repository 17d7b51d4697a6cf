#pragma once
#include <wx/dialog.h>

class Audio;
class MIDI;
class MyFrame;
class Ziduz2000;
class wxComboBox;
class wxSpinCtrl;
class wxSpinEvent;

// The configuration dialog, "Configuration": font size, audio device, MIDI ports and
// channel. Every choice goes straight into the object that holds the setting; there is no
// OK or Cancel. The settings reach the configuration file when the program quits, and a
// new font size counts from the next start.
class CfgDlg : public wxDialog
{
public:
    // The font sizes offered, in list order; any other stored size shows as 8.
    static constexpr unsigned char kFontSizes[] = {4, 6, 8, 10, 12};

    CfgDlg(wxWindow* parent, wxWindowID id, MIDI* midi, Ziduz2000* image, Audio* audio, MyFrame* frame,
           const wxPoint& position);

    // Enables the controls of the interface in use.
    void updateGUI();

    // Entry of the font size list that shows `size`.
    static int fontSizeEntry(unsigned char size);

    wxComboBox* getFontSizeBox() const { return m_fontSize; }
    wxComboBox* getAudioDeviceBox() const { return m_audioDevice; }
    wxComboBox* getInDeviceBox() const { return m_inDevice; }
    wxComboBox* getOutDeviceBox() const { return m_outDevice; }
    wxSpinCtrl* getChannelControl() const { return m_channel; }

private:
    void buildLayout();
    void fillFromSettings();
    void OnFontSize(wxCommandEvent& event);
    void OnAudioDevice(wxCommandEvent& event);
    void OnInDevice(wxCommandEvent& event);
    void OnOutDevice(wxCommandEvent& event);
    void OnChannel(wxSpinEvent& event);

    MIDI* m_midi;
    Ziduz2000* m_image;
    Audio* m_audio;
    MyFrame* m_frame;
    wxComboBox* m_fontSize = nullptr;
    wxComboBox* m_audioDevice = nullptr;
    wxComboBox* m_inDevice = nullptr;
    wxComboBox* m_outDevice = nullptr;
    wxSpinCtrl* m_channel = nullptr;
};
