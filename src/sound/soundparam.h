#pragma once
#include "sound/soundcommandmenu.h"

#include <cstdint>
#include <memory>
#include <wx/panel.h>

class Audio;
class FirstPaintRefit;
class LoadSampleDlg;
class Logger;
class MyPanel;
class SoundKeyboard;
class SoundCopyDialog;
class SoundLoopPanelImpl;
class SoundSamplePanelImpl;
class SoundSynthPanelImpl;
class WaveGen;
class Ziduz2000;
class wxBookCtrlEvent;
class wxComboBox;
class wxNotebook;
class wxStaticText;
class wxToggleButton;

// The controller of the " Sounds " page: it holds the current sound (0..15), shows it on
// its three sub-pages and the key mapping keyboard, carries the commands of the sub-pages'
// context menus, previews the sound's sample through the audio player and answers the main
// panel's hooks (refresh, transfer start and end, wave view, loop point write-back,
// Intelligent Loop Points, apply-to-all).
class MySoundParam : public wxPanel
{
public:
    static constexpr int kEditComboId = 2001;
    static constexpr int kPlayButtonId = 2015;
    static constexpr int kSubNotebookId = 2016;
    enum SubPage_te { SUBPAGE_LOOP_EDITOR = 0, SUBPAGE_SAMPLE_CONFIGURATION = 1, SUBPAGE_ANALOGUE_SETTINGS = 2 };
    // What the key mapping keyboard edits: the "Edit:" item index. 0 the root key, k = 1..8
    // the k-th map of the current sound's half; any other value (-1: no item) nothing.
    enum keyboard_edit_selection_te : int {
        KEYBOARD_EDIT_ROOT_KEY = 0,
        KEYBOARD_EDIT_MAP1 = 1,
        KEYBOARD_EDIT_MAP8 = 8,
    };

    MySoundParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound, Audio* audio,
                 WaveGen* waveGenerator, Logger* logger);
    // Stops a running preview while the audio player still exists.
    ~MySoundParam() override;

    // Makes sound 0..15 current on every sub-page and the keyboard, keeps the "Edit:" index
    // across halves, refreshes and sets the image's select request.
    void activateSound(unsigned char sound);
    // Every sub-page, the play buttons and the keyboard from the image. The loop point
    // write-back is off meanwhile and afterwards as it was before.
    void updateGUI();
    void setSubNotebook(unsigned char page);
    void resetWaveViewZoom();
    void updateWaveView();
    // Both play buttons are off during a transfer and come back when the slot holds words.
    void transferStarted();
    void transferEnded();
    // While false, the loop editor does not write its point controls back into the image.
    void setUpdateLoopParamsActive(bool active);
    bool getUpdateLoopParamsActive() const;
    // "Apply parameter changes to all": passed to the analogue settings page, whose online
    // edits then go to every sound.
    void applyParameterToAll(bool active);
    bool getApplyParameterToAll() const;
    // Read by the loop editor's loop-end searches and stored in the configuration file.
    void setIntelligentLoopPoints(bool active) { m_intelligentLoopPoints = active; }
    bool getIntelligentLoopPoints() const { return m_intelligentLoopPoints; }

    // ---- Preview ----
    // Either play button down starts the preview, both up stop it.
    void OnPlay(wxCommandEvent& event);
    void startPlayback();
    // Stops a preview this page started; nothing when none runs.
    void stopPlayback();
    // Set while a looped preview this page started runs; a whole sample leaves it clear.
    bool getAsyncPlayActiveFlag() const { return m_asyncPlayActive; }

    // ---- Key mapping ----
    void OnKeyboardEditSelection(wxCommandEvent& event);
    // Left click on the keyboard: the root key, or the selected map's transpose origin.
    void setTransposeOrigin(unsigned char key);
    // Right click on the keyboard: the selected map's high key.
    void noteEvent(unsigned char key);

    // ---- Commands of the sub-pages' context menus ----
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnGetSound(wxCommandEvent& event);
    void OnGetSoundParam(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCopyParamToAll(wxCommandEvent& event);
    void OnDeleteSound(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnWaveGen(wxCommandEvent& event);
    void OnPurge(wxCommandEvent& event);
    // The current sound's analogue parameters onto all sixteen sounds; online, every sound
    // with a sample is sent.
    void copyParamToAll();
    // The eleven handlers above in menu order, for the sub-pages' menus.
    static const SoundCommandMenu::Handlers<MySoundParam>& commandHandlers();

    // ---- Parts, for the main panel and for tests ----
    unsigned char getCurrentSound() const { return m_sound_u8; }
    wxToggleButton* getPlayButton() const { return m_playButton; }
    wxNotebook* getSubNotebook() const { return m_subNotebook; }
    wxComboBox* getEditCombo() const { return m_editCombo; }
    SoundKeyboard* getKeyboard() const { return m_keyboard; }
    SoundLoopPanelImpl* getLoopPage() const { return m_loopPage; }
    SoundSamplePanelImpl* getSamplePage() const { return m_samplePage; }
    SoundSynthPanelImpl* getSynthPage() const { return m_synthPage; }
    SoundCopyDialog* getCopyDialog() const { return m_copyDialog; }
    LoadSampleDlg* getImportDialog() const { return m_importDialog; }

private:
    wxSizer* createSubNotebook();
    void fitSubNotebookToPages();
    wxSizer* createEditRow();
    wxSizer* createKeyboardRow();
    void fillEditCombo();
    int editSelection() const;
    void refreshAfterCopy();
    void enablePlayButtons(bool enable);
    void popUpPlayButtons();
    // Stops a looped preview as stopPlayback does, and a whole sample still playing out.
    void stopAnyPreview();
    // After a key mapping click: re-encode, refresh every page, send online.
    void finishKeyMappingEdit();
    void sendCurrentSoundOnline();
    void OnNotebookChanged(wxBookCtrlEvent& event);

    Logger* m_logger;
    MyPanel* m_panel;
    unsigned char m_sound_u8;
    Ziduz2000* m_image;
    SoundSamplePanelImpl* m_samplePage = nullptr;
    SoundSynthPanelImpl* m_synthPage = nullptr;
    SoundLoopPanelImpl* m_loopPage = nullptr;
    SoundCopyDialog* m_copyDialog = nullptr;
    Audio* m_audio;
    WaveGen* m_waveGenerator;
    bool m_intelligentLoopPoints = true;
    wxToggleButton* m_playButton = nullptr;
    wxNotebook* m_subNotebook = nullptr;
    LoadSampleDlg* m_importDialog = nullptr;
    bool m_asyncPlayActive = false;
    // Reversed and back-and-forth previews are built here, never reallocated.
    std::unique_ptr<uint16_t[]> m_previewBuffer;
    wxStaticText* m_editLabel = nullptr;
    wxComboBox* m_editCombo = nullptr;
    SoundKeyboard* m_keyboard = nullptr;
    std::unique_ptr<FirstPaintRefit> m_refit;
};
