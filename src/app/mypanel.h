#pragma once
#include "app/shellseams.h"
#include "core/base/intervalgate.h"
#include "core/transfer/transferpanel.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <wx/scrolwin.h>

class Audio;
class CfgDlg;
class ErrorNotifier;
class Logger;
class MIDI;
class MIDIKeyboardDlg;
class MyFrame;
class MyMapParam;
class MyPresetParam;
class MySoundParam;
class MyThread;
class ProgressView;
class SampleDialogs;
class Samples;
class SoundSelectionPanelImpl;
class WaveGen;
class Ziduz2000;
class wxBookCtrlEvent;
class wxIdleEvent;
class wxNotebook;
class wxPanel;

// The hub of the program. It fills the main window, owns every long-lived object (MIDI,
// audio player, image, configuration dialog, wave generator, pages, MIDI keyboard window,
// the idle pump), drives the transfer engine from the idle loop and is where pages,
// dialogs and transfer jobs call back: refresh, transfer start and end, online flag,
// navigation between pages. Everything runs on the GUI thread; the pump thread only reads
// the transfer-in-progress flag.
class MyPanel : public wxScrolledWindow, public TransferPanel
{
public:
    enum Page_te { PAGE_SAMPLES = 0, PAGE_SOUNDS = 1, PAGE_MAPS = 2, PAGE_PRESETS = 3 };
    // While a transfer runs, the shown controls' idle pass comes at most this often.
    static constexpr long kControlsIdleIntervalMs = 20;

    // Reads the MIDI, audio, MIDI keyboard window and wave generator blocks from `config`
    // (the shared reading handle, may be null).
    MyPanel(wxFrame* parent, int x, int y, int width, int height, MyFrame* frame, Logger* logger, FILE* config,
            const ShellSeams& seams = {});
    ~MyPanel() override;

    // --- heartbeat ---
    void OnIdle(wxIdleEvent& event);
    // The toolkit's idle pass over the panel, passing over hidden pages and controls, and
    // during a transfer over all controls between their paced passes.
    bool SendIdleEvents(wxIdleEvent& event) override;
    void OnMainNotebookChanged(wxBookCtrlEvent& event);
    // The main window's new outer size: the panel shrinks and scrolls, or takes its full
    // size again.
    void OnSizeEvent(unsigned short width, unsigned short height);
    // The panel does not scroll to follow the focus.
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

    // --- called by pages, dialogs and transfer jobs ---
    void updateGUI() override;
    void refreshNotebook() override;
    void transferStarted() override;
    void transferFinished(bool closeMIDI) override;
    void updateWaveView() override;
    void resetWaveViewZoom() override;
    void transferEnded();
    bool getOnlineUpdateActive() const { return m_onlineUpdateActive; }
    bool getTransferInProgress() const { return m_transferInProgress.load(); }
    // The samples page's report of the bank use; ignored while a transfer runs.
    void enableTransfer2ProphetControls(bool enable);
    void activateSoundOnGui(unsigned char sound);
    void activateMapOnGui(unsigned char map);
    void activatePreset(unsigned char preset);
    void soundNoteBookChanged(unsigned char page);

    // --- settings ---
    void setOnlineUpdateActive(bool active);
    void setExtendedMemory(bool extended);
    void setIntelligentLoopPoints(bool active);
    void setRXHandshake(bool active);
    bool getRXHandshake() const;
    void applyParameterToAll(bool active);

    // --- menu commands ---
    void OnTx2PC();
    void OnTx2Prophet();
    void OnGetParameter();
    void OnUpdateAllParameter();
    void panic();
    void OnConfig();
    void MIDIkeyboardDialog();
    void OnLoad();
    void OnSave();
    void OnDiscard();
    // The silent load of a command-line or dropped data file: no dialog, no message.
    bool load(const char* path);
    // What "&Load" and "&Save" do with the path the dialog returned.
    bool loadChosenFile(const wxString& path);
    bool saveChosenFile(const wxString& path);
    // Who asks for file names and for leave to replace a file; null: the toolkit's dialogs.
    void setFileChooser(FileChooser* chooser) { m_fileChooser = chooser; }
    // The file choosers, questions and error boxes every page's file commands use.
    SampleDialogs& getSampleDialogs() const { return *m_sampleDialogs; }
    // Rewrites the configuration file; called once, when the program quits.
    void saveConfig();

    // --- parts, for the frame and for tests ---
    Ziduz2000* getImage() const { return m_image.get(); }
    MIDI* getMIDI() const { return m_midi.get(); }
    Audio* getAudio() const { return m_audio.get(); }
    wxNotebook* getNotebook() const { return m_notebook; }
    Samples* getSamplesPage() const { return m_samples; }
    MySoundParam* getSoundPage() const { return m_soundPage; }
    SoundSelectionPanelImpl* getSoundSelection() const { return m_soundSelection; }
    MyMapParam* getMapPage() const { return m_mapPage; }
    MyPresetParam* getPresetPage() const { return m_presetPage; }
    MIDIKeyboardDlg* getMIDIKeyboard() const { return m_midiKeyboard; }
    WaveGen* getWaveGen() const { return m_waveGen; }
    CfgDlg* getConfigDialog() const { return m_cfgDlg; }
    const wxSize& getConstructionSize() const { return m_constructionSize; }

private:
    void createEngineSeams(const ShellSeams& seams);
    void createNotebook();
    wxPanel* createSamplesPage();
    wxPanel* createSoundsPage();
    wxPanel* createMapsPage();
    wxPanel* createPresetsPage();
    void readWindowSettings(FILE* config);
    void startPump(std::function<void()> wakeIdleLoop);
    void refreshSoundSelection();
    void selectPage(Page_te page);
    void destroyWindows();
    void setTitle(const wxString& title);
    FileChooser& fileChooser();

    MyFrame* m_frame;
    Logger* m_logger;
    std::string m_configPath;
    // Adapters the engine talks through; the seams' own when given.
    std::unique_ptr<ErrorNotifier> m_ownNotifier;
    std::unique_ptr<ProgressView> m_ownProgress;
    ErrorNotifier* m_notifier = nullptr;
    ProgressView* m_progress = nullptr;
    FileChooser* m_fileChooser = nullptr;
    SampleDialogs* m_sampleDialogs = nullptr;
    std::unique_ptr<MIDI> m_midi;
    std::unique_ptr<Audio> m_audio;
    std::unique_ptr<Ziduz2000> m_image;
    std::unique_ptr<MyThread> m_thread;
    Samples* m_samples = nullptr;
    MySoundParam* m_soundPage = nullptr;
    MyMapParam* m_mapPage = nullptr;
    MyPresetParam* m_presetPage = nullptr;
    MIDIKeyboardDlg* m_midiKeyboard = nullptr;
    CfgDlg* m_cfgDlg = nullptr;
    WaveGen* m_waveGen = nullptr;
    SoundSelectionPanelImpl* m_soundSelection = nullptr;
    wxNotebook* m_notebook = nullptr;
    bool m_onlineUpdateActive = false;
    std::atomic<bool> m_transferInProgress{false};
    bool m_idleStepRunning = false;
    IntervalGate m_controlsIdleGate{kControlsIdleIntervalMs};
    bool m_closing = false;
    wxSize m_constructionSize;
};
