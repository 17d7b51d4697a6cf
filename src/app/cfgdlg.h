#pragma once
#include "app/eventdelivery.h"
#include "layout/configdlg.h"

class Audio;
class MIDI;
class MyFrame;
class Ziduz2000;
class wxCheckBox;
class wxComboBox;
class wxScrollEvent;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

// The configuration dialog, "Configuration": font size, audio device, MIDI ports and
// channel, and the burst interface (COM port, clock divider, burst while online). Every
// choice goes straight into the object that holds the setting; there is no OK or Cancel.
// The settings reach the configuration file when the program quits, and a new font size
// counts from the next start.
class CfgDlg : public ConfigDlg
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    // The font sizes offered, in list order; any other stored size shows as 8. Choosing
    // any entry, the one shown included, stores its size.
    static constexpr unsigned char kFontSizes[] = {4, 6, 8, 10, 12};

    CfgDlg(wxWindow* parent, wxWindowID id, MIDI* midi, Ziduz2000* image, Audio* audio, MyFrame* frame,
           const wxPoint& position);

    // Enables the controls of the interface in use and rewrites the speed text.
    void updateGUI();

    // Entry of the font size list that shows `size`.
    static int fontSizeEntry(unsigned char size);
    // The slider's setting for a stored divider: the divider itself within 4..16, 16 for
    // 0 and the nearest end for any other value a damaged file holds.
    static int shownDivider(unsigned char stored);
    // "31250 baud (100%)" for divider 16; a stored divider outside 4..16 gives the speed of
    // the setting shown for it.
    static wxString speedText(unsigned char stored);

    wxComboBox* getFontSizeBox() const { return m_fontSize; }
    wxComboBox* getAudioDeviceBox() const { return m_audioDevice; }
    wxComboBox* getInDeviceBox() const { return m_inDevice; }
    wxComboBox* getOutDeviceBox() const { return m_outDevice; }
    wxSpinCtrl* getChannelControl() const { return m_channel; }
    wxCheckBox* getBurstInterfaceBox() const { return m_useBurst; }
    wxCheckBox* getBurstAlwaysBox() const { return m_burstAlways; }
    wxComboBox* getComPortBox() const { return m_comPort; }
    wxSlider* getDividerSlider() const { return m_divider; }
    wxTextCtrl* getSpeedText() const { return m_speed; }

private:
    void fillFromSettings();
    // Shows Font Size entry `entry` without making it the box's active row.
    void showFontEntry(int entry);
    void OnFontSize(wxCommandEvent& event) override;
    void OnAudioDevice(wxCommandEvent& event) override;
    void OnInDevice(wxCommandEvent& event) override;
    void OnOutDevice(wxCommandEvent& event) override;
    void OnChannel(wxSpinEvent& event) override;
    void OnUseBurstHW(wxCommandEvent& event) override;
    void OnBurstAlways(wxCommandEvent& event) override;
    void OnBurstHWCOM(wxCommandEvent& event) override;
    void OnBurstSpeed(wxScrollEvent& event) override;

    MIDI* m_midi;
    Ziduz2000* m_image;
    Audio* m_audio;
    MyFrame* m_frame;
};
