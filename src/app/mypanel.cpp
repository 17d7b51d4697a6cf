#include "app/mypanel.h"

#include "app/cfgdlg.h"
#include "app/eventdelivery.h"
#include "app/mainmenu.h"
#include "app/myframe.h"
#include "app/panelfit.h"
#include "app/wxerrornotifier.h"
#include "app/wxprogressview.h"
#include "controls/compactstyle.h"
#include "controls/layoutnow.h"
#include "controls/pagewheelguard.h"
#include "controls/tabclick.h"
#include "core/audio/audio.h"
#include "core/audio/audiohost.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/base/thread.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "preset/presetparam.h"
#include "samples/sampledialogs.h"
#include "samples/samples.h"
#include "sound/soundparam.h"
#include "sound/soundselection.h"
#include "wavegen/wavegen.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace {
const wxSize kWaveGenSize(1024, 710);
const char* const kMidiKeyboardTitle = "MIDI Keyboard";
constexpr int kMidiKeyboardWidth = 1024;
constexpr int kMidiKeyboardHeight = 240;
constexpr int kPageScrollStep = 10;

// A page scrolls where its contents, measured at a large program font, outgrow the tab:
// it is the one window that scrolls, in both directions, so its scroll bars and the mouse
// wheel reach everything on it while the tabs stay in place; the wheel scrolls it over
// its value controls too, until one is chosen.
wxPanel* newPage(wxNotebook* notebook)
{
    auto* page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL);
    page->SetScrollRate(kPageScrollStep, kPageScrollStep);
    CompactStyle::keepScrollBarsShown(page);
    PageWheelGuard::install(page);
    return page;
}

// A row of a page: a spacer of `indent` pixels, then the window.
wxSizer* indentedRow(int indent, wxWindow* window)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(indent);
    row->Add(window);
    return row;
}
} // namespace

MyPanel::MyPanel(wxFrame* parent, int x, int y, int width, int height, MyFrame* frame, Logger* logger,
                 FILE* config, const ShellSeams& seams)
    : wxScrolledWindow(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxHSCROLL | wxVSCROLL),
      m_frame(frame), m_logger(logger), m_configPath(seams.configPath)
{
    Freeze();
    m_constructionSize = wxSize(width, height);
    SetMaxSize(m_constructionSize);
    createEngineSeams(seams);

    m_midi = std::make_unique<MIDI>(logger, seams.makeMidiBackend ? seams.makeMidiBackend() : nullptr, m_notifier);
    m_midi->loadConfig(config);
    m_audio = seams.makeAudioHost ? std::make_unique<Audio>(logger, seams.makeAudioHost())
                                  : std::make_unique<Audio>(logger);
    m_audio->loadConfig(config);
    m_image = std::make_unique<Ziduz2000>(m_midi.get(), this, logger, m_progress);
    m_cfgDlg = new CfgDlg(this, wxID_ANY, m_midi.get(), m_image.get(), m_audio.get(), frame, wxDefaultPosition);
    m_waveGen = new WaveGen(this, wxID_ANY, 0, m_image.get(), this, m_audio.get(), wxDefaultPosition, kWaveGenSize,
                            WaveGen::kStyle, "frame");
    createNotebook();
    // The notebook fills the panel, which the main window keeps inside its client area.
    m_notebook->SetMinSize(wxSize(0, 0));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_notebook, 1, wxEXPAND);
    SetSizer(column);
    m_midiKeyboard = new MIDIKeyboardDlg(kMidiKeyboardTitle, wxDefaultPosition, kMidiKeyboardWidth,
                                         kMidiKeyboardHeight, this, m_midi.get(), m_image.get());
    readWindowSettings(config);
    eventdelivery::askForIdleEvents(this);
    Bind(wxEVT_IDLE, &MyPanel::OnIdle, this);
    startPump(seams.wakeIdleLoop);
    Thaw();
}

MyPanel::~MyPanel()
{
    // MIDI's input thread stops waking the loop and the pump before the pump goes; the
    // pump reads the transfer flag and wakes the toolkit: it ends (joined) first.
    m_midi->setArrivalListener(nullptr);
    m_thread.reset();
    m_closing = true;
    // A progress dialog still up is one of the children about to go: its view lets go
    // of it first.
    if (m_ownProgress)
        m_ownProgress->hide();
    // Every window that holds a pointer to the player, the image or MIDI goes before
    // them; the sound page stops its preview through the player on the way.
    destroyWindows();
    m_audio.reset();
    m_image.reset();
    if (m_midi->isMIDIopen())
        m_midi->close();
    m_midi.reset();
}

void MyPanel::createEngineSeams(const ShellSeams& seams)
{
    m_notifier = seams.notifier;
    if (m_notifier == nullptr) {
        m_ownNotifier = std::make_unique<WxErrorNotifier>(this);
        m_notifier = m_ownNotifier.get();
    }
    m_sampleDialogs = seams.sampleDialogs != nullptr ? seams.sampleDialogs : &SampleDialogs::toolkit();
    m_progress = seams.progress;
    if (m_progress == nullptr) {
        m_ownProgress = std::make_unique<WxProgressView>(this);
        m_progress = m_ownProgress.get();
    }
}

void MyPanel::createNotebook()
{
    m_notebook = new wxNotebook(this, ID_MAIN_NOTEBOOK, wxDefaultPosition, m_constructionSize, wxNB_NOPAGETHEME,
                                " Karvenna ");
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &MyPanel::OnMainNotebookChanged, this, ID_MAIN_NOTEBOOK);
    TabClick::install(m_notebook);
    m_notebook->AddPage(createSamplesPage(), " Samples ", false);
    m_notebook->AddPage(createSoundsPage(), " Sounds ", false);
    m_notebook->AddPage(createMapsPage(), " Maps ", false);
    m_notebook->AddPage(createPresetsPage(), " Presets ", false);
}

wxPanel* MyPanel::createSamplesPage()
{
    wxPanel* page = newPage(m_notebook);
    m_samples = new Samples(page, this, m_image.get(), m_audio.get(), m_waveGen, m_logger);
    m_samples->setDialogs(m_sampleDialogs);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    // The sixteen rows take the tab's whole height: GTK's rows are taller than the
    // page's own size, which would otherwise hide the last rows behind a scroll bar.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(10);
    row->Add(m_samples, 1, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    page->SetSizer(column);
    return page;
}

wxPanel* MyPanel::createSoundsPage()
{
    wxPanel* page = newPage(m_notebook);
    m_soundPage = new MySoundParam(page, this, m_image.get(), 0, m_audio.get(), m_waveGen, m_logger);
    m_soundSelection = new SoundSelectionPanelImpl(page, m_soundPage, m_image.get());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(indentedRow(5, m_soundSelection));
    column->Add(indentedRow(5, m_soundPage));
    // A small margin below the keyboard: the page fits below GTK's menu bar.
    column->AddSpacer(5);
    page->SetSizer(column);
    return page;
}

wxPanel* MyPanel::createMapsPage()
{
    wxPanel* page = newPage(m_notebook);
    m_mapPage = new MyMapParam(page, this, m_image.get(), 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(indentedRow(5, m_mapPage));
    page->SetSizer(column);
    return page;
}

wxPanel* MyPanel::createPresetsPage()
{
    wxPanel* page = newPage(m_notebook);
    m_presetPage = new MyPresetParam(page, this, m_image.get(), 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(indentedRow(5, m_presetPage));
    page->SetSizer(column);
    return page;
}

void MyPanel::readWindowSettings(FILE* config)
{
    if (config == nullptr)
        return;
    unsigned char shown = 0;
    if (std::fread(&shown, 1, 1, config) == 1 && shown != 0)
        m_midiKeyboard->Show();
    m_waveGen->loadConfig(config);
}

void MyPanel::startPump(std::function<void()> wakeIdleLoop)
{
    if (!wakeIdleLoop)
        wakeIdleLoop = [] { wxWakeUpIdle(); };
    m_thread = std::make_unique<MyThread>(wakeIdleLoop, [this] { return getTransferInProgress(); });
    if (!m_thread->Run())
        m_logger->log("Could not start the idle pump; transfers step only while the window is busy");
    // A message that arrives during a transfer is looked at by the next step at once, not
    // at the pump's next round, and the pump's quick rounds come back with it.
    m_midi->setArrivalListener([this, wakeIdleLoop] {
        if (!getTransferInProgress())
            return;
        wakeIdleLoop();
        m_thread->noteActivity();
    });
}

void MyPanel::destroyWindows()
{
    m_samples = nullptr;
    m_soundSelection = nullptr;
    m_soundPage = nullptr;
    m_mapPage = nullptr;
    m_presetPage = nullptr;
    m_cfgDlg = nullptr;
    m_waveGen = nullptr;
    m_notebook = nullptr;
    DestroyChildren();
    // A top-level window of its own, so not among the children.
    delete m_midiKeyboard;
    m_midiKeyboard = nullptr;
}

// ---- Heartbeat ------------------------------------------------------------------------

void MyPanel::OnMainNotebookChanged(wxBookCtrlEvent&)
{
    if (m_closing)
        return;
    updateGUI();
    layOutNow(this);
    if (m_soundPage != nullptr)
        m_soundPage->stopPlayback();
    if (m_image)
        m_image->sendSelectRequest();
}

bool MyPanel::ShouldScrollToChildOnFocus(wxWindow*)
{
    // The panel's one child is the notebook: following the focus into a page scrolls the
    // tabs out of sight (the toolkit measures a nested control against the wrong parent).
    return false;
}

void MyPanel::OnSizeEvent(unsigned short width, unsigned short height)
{
    PanelFit fit = fitPanelToFrame(width, height, m_constructionSize.x, m_constructionSize.y);
    if (GetParent() != nullptr) {
        const wxSize client = GetParent()->GetClientSize();
        fit = keepInsideClientArea(fit, client.x, client.y);
    }
    SetSize(fit.width, fit.height);
    Layout();
}

// ---- Refresh and transfers ------------------------------------------------------------

// Only the page the notebook shows is refreshed: a hidden page is brought up to date when it
// is shown (the page change lands here before the page is drawn or takes any input).
void MyPanel::updateGUI()
{
    if (m_closing)
        return;
    if (m_cfgDlg != nullptr)
        m_cfgDlg->updateGUI();
    const int shown = m_notebook != nullptr ? m_notebook->GetSelection() : wxNOT_FOUND;
    if (shown == PAGE_SOUNDS) {
        refreshSoundSelection();
        if (m_soundPage != nullptr)
            m_soundPage->updateGUI();
    }
    if (shown == PAGE_MAPS && m_mapPage != nullptr)
        m_mapPage->updateGUI();
    if (shown == PAGE_PRESETS && m_presetPage != nullptr)
        m_presetPage->updateGUI();
    // The bank use report, which enables or blocks "&Transfer to Prophet", runs shown or not.
    if (m_samples != nullptr) {
        if (shown == PAGE_SAMPLES)
            m_samples->updateGUI();
        else
            m_samples->reportBankUse();
    }
    if (m_midiKeyboard != nullptr)
        m_midiKeyboard->Refresh(true);
}

void MyPanel::refreshSoundSelection()
{
    if (m_soundSelection == nullptr)
        return;
    m_soundSelection->updateGUI();
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        m_soundSelection->setEmptySlot(slot, m_image->getSampleWords(slot) == 0);
}

void MyPanel::selectPage(Page_te page)
{
    // The notifying select: the page-change handling runs as for a click on the tab.
    m_notebook->SetSelection(page);
}

void MyPanel::refreshNotebook()
{
    if (m_notebook == nullptr)
        return;
    auto current = static_cast<unsigned char>(m_notebook->GetSelection());
    if (current == PAGE_SAMPLES) {
        selectPage(PAGE_SOUNDS);
        selectPage(PAGE_SAMPLES);
    } else {
        selectPage(PAGE_SAMPLES);
        selectPage(static_cast<Page_te>(current));
    }
}

void MyPanel::transferStarted()
{
    m_frame->transferStarted();
    m_midiKeyboard->setMIDIInhibit(true);
    m_transferInProgress = true;
    if (m_thread)
        m_thread->noteActivity(); // the first steps come at the quick pace
    m_soundPage->transferStarted();
    m_mapPage->transferStarted();
    m_presetPage->transferStarted();
}

void MyPanel::transferEnded()
{
    m_frame->transferEnded();
    m_transferInProgress = false;
    m_midiKeyboard->setMIDIInhibit(false);
    m_soundPage->transferEnded();
    m_mapPage->transferEnded();
    m_presetPage->transferEnded();
}

void MyPanel::updateWaveView()
{
    if (m_soundPage != nullptr)
        m_soundPage->updateWaveView();
}

void MyPanel::resetWaveViewZoom()
{
    if (m_soundPage != nullptr)
        m_soundPage->resetWaveViewZoom();
}

void MyPanel::enableTransfer2ProphetControls(bool enable)
{
    if (getTransferInProgress())
        return;
    m_frame->enableTransfer2ProphetControls(enable);
    m_frame->setMemoryOverloaded(!enable);
}

// ---- Navigation -----------------------------------------------------------------------

void MyPanel::activateSoundOnGui(unsigned char sound)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    selectPage(PAGE_SOUNDS);
    m_soundPage->activateSound(sound);
    m_soundSelection->makeActive(sound);
    m_image->sendSelectRequest();
}

void MyPanel::activateMapOnGui(unsigned char map)
{
    if (map >= Ziduz2000::kMaps)
        return;
    selectPage(PAGE_MAPS);
    m_mapPage->activateMap(map);
    m_mapPage->makeActive(map);
    m_image->sendSelectRequest();
}

void MyPanel::activatePreset(unsigned char preset)
{
    if (preset >= Ziduz2000::kPresets)
        return;
    m_presetPage->activatePreset(preset);
    m_midiKeyboard->activatePreset(preset);
    if (m_onlineUpdateActive && !getTransferInProgress()) {
        if (!m_midi->isMIDIopen())
            m_midi->init();
        if (m_midi->isMIDIopen())
            m_midi->sendProgramChange(preset);
    }
    m_image->sendSelectRequest();
}

void MyPanel::soundNoteBookChanged(unsigned char page)
{
    updateGUI();
    if (m_soundPage != nullptr)
        m_soundPage->setSubNotebook(page);
    layOutNow(this);
    m_image->sendSelectRequest();
}

// ---- Settings -------------------------------------------------------------------------

void MyPanel::setOnlineUpdateActive(bool active)
{
    m_onlineUpdateActive = active;
    m_image->sendSelectRequest();
}

void MyPanel::setExtendedMemory(bool extended)
{
    wxLogMessage(extended ? "Extended memory" : "Standard memory");
    m_image->setExtendedMemory(extended);
    m_soundPage->updateGUI();
    m_samples->updateGUI();
}

void MyPanel::setIntelligentLoopPoints(bool active)
{
    m_soundPage->setIntelligentLoopPoints(active);
}

void MyPanel::applyParameterToAll(bool active)
{
    m_soundPage->applyParameterToAll(active);
}

// ---- Menu commands --------------------------------------------------------------------

void MyPanel::OnConfig()
{
    m_cfgDlg->ShowModal();
    // New settings may open the ports: the MIDI keyboard window tells of a failure again.
    m_midiKeyboard->rearmMIDIFailureReport();
    m_image->sendSelectRequest();
}

void MyPanel::MIDIkeyboardDialog()
{
    m_midiKeyboard->Show();
}
