#pragma once
#include <wx/panel.h>

class Audio;
class Logger;
class MyPanel;
class WaveGen;
class Ziduz2000;
class wxBookCtrlEvent;
class wxNotebook;
class wxStaticText;
class wxToggleButton;

// The controller of the " Sounds " page: it holds the current sound (0..15), shows it on
// its three sub-pages, previews its sample through the audio player and answers the main
// panel's hooks (refresh, transfer start and end, wave view, loop point write-back,
// Intelligent Loop Points, apply-to-all).
class MySoundParam : public wxPanel
{
public:
    static constexpr int kPlayButtonId = 2015;
    static constexpr int kSubNotebookId = 2016;
    enum SubPage_te { SUBPAGE_LOOP_EDITOR = 0, SUBPAGE_SAMPLE_CONFIGURATION = 1, SUBPAGE_ANALOGUE_SETTINGS = 2 };

    MySoundParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound, Audio* audio,
                 WaveGen* waveGenerator, Logger* logger);
    // Stops a running preview while the audio player still exists.
    ~MySoundParam() override;

    // Every sub-page from the image; the play button follows whether the slot holds words.
    void updateGUI();
    // Makes sound 0..15 current, refreshes and sets the image's select request.
    void activateSound(unsigned char sound);
    void setSubNotebook(unsigned char page);
    // Stops a preview this page started; nothing when none runs.
    void stopPlayback();
    void resetWaveViewZoom();
    void updateWaveView();
    // The play button is off during a transfer and comes back when the slot holds words.
    void transferStarted();
    void transferEnded();
    // While false, the loop editor does not write its point controls back into the image.
    void setUpdateLoopParamsActive(bool active) { m_updateLoopParamsActive = active; }
    bool getUpdateLoopParamsActive() const { return m_updateLoopParamsActive; }
    // Read by the analogue settings' edit handlers: an edit applies to all sounds.
    void applyParameterToAll(bool active) { m_applyParameterToAll = active; }
    bool getApplyParameterToAll() const { return m_applyParameterToAll; }
    // Read by the loop editor's loop-end searches and stored in the configuration file.
    void setIntelligentLoopPoints(bool active) { m_intelligentLoopPoints = active; }
    bool getIntelligentLoopPoints() const { return m_intelligentLoopPoints; }

    unsigned char getCurrentSound() const { return m_sound_u8; }
    wxToggleButton* getPlayButton() const { return m_playButton; }
    bool isPreviewPlaying() const { return m_previewActive; }

private:
    wxNotebook* createSubNotebook();
    wxStaticText* addSubPage(wxNotebook* notebook, const wxString& label);
    void refreshSubPages();
    void enablePlayButtonBySlot();
    void startPlayback();
    void OnPlay(wxCommandEvent& event);
    void OnNotebookChanged(wxBookCtrlEvent& event);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    Audio* m_audio;
    WaveGen* m_waveGenerator;
    Logger* m_logger;
    unsigned char m_sound_u8;
    bool m_intelligentLoopPoints = true;
    bool m_applyParameterToAll = false;
    bool m_updateLoopParamsActive = true;
    bool m_previewActive = false;
    wxNotebook* m_subNotebook = nullptr;
    wxStaticText* m_loopSummary = nullptr;
    wxStaticText* m_sampleSummary = nullptr;
    wxStaticText* m_synthSummary = nullptr;
    wxToggleButton* m_playButton = nullptr;
};
