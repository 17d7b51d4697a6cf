#pragma once
#include <cstdint>
#include "sound/soundcommandmenu.h"

#include <wx/panel.h>

class MyPanel;
class MySoundParam;
class WaveDisp;
class Ziduz2000;
class wxComboBox;
class wxStaticText;
class wxToggleButton;

// The " Loop Editor " sub-page of the sound page: the current sound's sample in the
// waveform view with its six points, the preview's play mode and the hidden "P L A Y"
// toggle that the sound page drives together with its own play button.
class SoundLoopPanelImpl : public wxPanel
{
public:
    enum wave_selection_te : uint16_t {
        WAVE_SELECTION_WHOLE_SAMPLE = 0,
        WAVE_SELECTION_SUSTAIN_LOOP = 1,
        WAVE_SELECTION_RELEASE_LOOP = 2,
        WAVE_SELECTION_NONE = 0xFFFF
    };

    SoundLoopPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                       MySoundParam* soundPage);
    ~SoundLoopPanelImpl() override;

    // Switches to sound 0..15 with the loop point write-back off, and on again after.
    void activateSound(unsigned char sound);
    // The page's controls from the current sound's record.
    void updateGUI();
    // The six points, the word count and the loop display switches into the view; repaints.
    void updateWaveView();
    void resetWaveViewZoom();
    // While false, changes of the point controls (by a refresh or by the user) are neither
    // ordered nor written into the image.
    void setUpdateLoopParamsActive(bool active) { m_updateLoopParamsActive = active; }
    bool getUpdateLoopParamsActive() const { return m_updateLoopParamsActive; }
    // The hidden "P L A Y" toggle.
    wxToggleButton* getPlayButton() const { return m_playButton; }
    // The play mode: 0 whole sample, 1 sustain loop, 2 release loop; 0xFFFF when nothing
    // is selected.
    uint16_t getWaveSelection() const;

    WaveDisp* getWaveView() const { return m_waveView; }
    wxComboBox* getWaveSelectionBox() const { return m_waveSelection; }
    wxMenu* getContextMenu() const { return m_menu.menu(); }
    unsigned char getCurrentSound() const { return m_sound_u8; }

private:
    void OnPlay(wxCommandEvent& event);
    void OnWaveSelection(wxCommandEvent& event);

    [[maybe_unused]] MyPanel* m_panel;
    unsigned char m_sound_u8;
    Ziduz2000* m_image;
    MySoundParam* m_soundPage;
    bool m_updateLoopParamsActive = true;
    WaveDisp* m_waveView = nullptr;
    wxStaticText* m_summary = nullptr;
    wxComboBox* m_waveSelection = nullptr;
    wxToggleButton* m_playButton = nullptr;
    SoundCommandMenu::ContextMenu<MySoundParam> m_menu;
};
