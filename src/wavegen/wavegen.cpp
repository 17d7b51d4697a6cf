#include "wavegen/wavegen.h"

#include "app/mypanel.h"
#include "controls/compactstyle.h"
#include "controls/pagefont.h"
#include "controls/pagewheelguard.h"
#include "controls/wavedisp.h"
#include "core/audio/audio.h"
#include "core/base/notenames.h"
#include "core/image/ziduz2000.h"
#include "samples/previewplay.h"
#include "samples/sampledialogs.h"
#include "synth/dadsr.h"
#include "synth/dco.h"
#include "wavegen/dcoset.h"
#include "synth/enginesettings.h"
#include "wavegen/pagecontrols.h"
#include "wavegen/synmodel.h"
#include "synth/synthengine.h"
#include "wavegen/waveexport.h"
#include "wavegen/wavekeyband.h"
#include "wavegen/wavekeyboard.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace {
constexpr unsigned char kFirstNote = 36;
constexpr int kViewWidthMargin = 15;
constexpr int kViewHeight = 200;
constexpr int kRowMargin = 10;
constexpr int kNotebookHeight = 270;
constexpr int kKeyboardHeight = 150;
constexpr int kButtonWidth = 90;
constexpr int kIndent = 5;
constexpr int kRowGap = 10;
// The notebook's least height where the size limit leaves it less: its tabs and a few
// rows of the page, which scrolls over the rest.
constexpr int kNotebookLeastHeight = 120;
constexpr int kPageScrollStep = 10;

// What the page's contents need, whatever part of them the page shows.
wxSize contentsSize(const wxWindow* page)
{
    return page->GetSizer()->GetMinSize();
}

// A horizontal row: an indent, then the windows separated by `gap` pixels. Every item
// without flags: the dialog keeps its given size and does not stretch anything, unless
// `flags` asks for it (wxEXPAND: every window as high as the highest).
wxBoxSizer* row(std::initializer_list<wxWindow*> windows, int gap = 0, int flags = 0)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddSpacer(kIndent);
    bool first = true;
    for (wxWindow* window : windows) {
        if (!first)
            sizer->AddSpacer(gap);
        sizer->Add(window, 0, flags);
        first = false;
    }
    return sizer;
}
} // namespace

WaveGen::WaveGen(wxWindow* parent, int id, unsigned char slot, Ziduz2000* image, MyPanel* panel, Audio* audio,
                 const wxPoint& position, const wxSize& size, long style, const wxString& name,
                 const wxSize& sizeLimit)
    : wxDialog(parent, id, wxEmptyString, position, size, style, name), m_image(image), m_panel(panel),
      m_audio(audio), m_sizeLimit(sizeLimit)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::KeepSize);
    wavegen_sample_rate = SYNENG_DEFAULT_RATE;
    setSound(slot);
    buildLayout(GetSize());
    Bind(wxEVT_BUTTON, &WaveGen::OnExport, this, kExportId);
    Bind(wxEVT_TOGGLEBUTTON, &WaveGen::OnPlay, this, kPlayId);
    Bind(wxEVT_CLOSE_WINDOW, &WaveGen::OnClose, this);
    setNote(kFirstNote);
    // Last, so the pages show the engine's values even in a run without a settings file.
    updateGUI();
}

WaveGen::~WaveGen()
{
    // The pages' refits go before the pages do.
    m_pageRefits.clear();
    // The view shows the sample buffer: it goes before the buffer does.
    DestroyChildren();
}

void WaveGen::buildLayout(const wxSize& size)
{
    // The pages built first start from the engine's initial settings.
    DADSRH_vInit();
    DCO_vInit();
    SYNENG_vInit();
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(size.x - kRowMargin, kNotebookHeight), 0);
    m_notebook->AddPage(createSynModelPanel(m_notebook), "SynModel");
    for (unsigned char i = 0; i < m_dcoSet.size(); ++i)
        m_notebook->AddPage(createDCOPanel(m_notebook, i), wxString::Format("DCO %d", i + 1));
    m_givenSize = size;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        wxWindow* page = m_notebook->GetPage(i);
        m_pageRefits.push_back(std::make_unique<FirstPaintRefit>(*page, [this, page] { refitPage(page); }));
    }

    // The dialog grows where the toolkit's fonts make a page wider or taller than the
    // notebook; the view and the keyboard take the dialog's width. So the view, which
    // keeps the width it is built with, comes after the pages.
    const wxSize notebookSize = fitNotebook(size);
    const int width = notebookSize.x + kRowMargin;
    m_sampleBuffer.assign(kBufferWords, Ziduz2000::kSilence);
    m_waveDisp = new WaveDisp(this, wxID_ANY, wxDefaultPosition, wxSize(width - kViewWidthMargin, kViewHeight));
    m_waveDisp->setSampleData(m_sampleBuffer.data());
    m_waveDisp->MoveBeforeInTabOrder(m_notebook);
    m_playButton = new wxToggleButton(this, kPlayId, "Play", wxDefaultPosition, wxSize(kButtonWidth, -1), 0);
    m_exportButton = new wxButton(this, kExportId, "Export", wxDefaultPosition, wxSize(kButtonWidth, -1), 0);
    m_keyboard = new WaveKeyboard(this, wxID_ANY, wxDefaultPosition, wxSize(width - kRowMargin, kKeyboardHeight), this);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(kRowGap);
    column->Add(row({m_waveDisp}));
    column->AddSpacer(kRowGap);
    wxBoxSizer* notebookRow = row({m_notebook});
    notebookRow->AddSpacer(kIndent);
    column->Add(notebookRow);
    column->AddSpacer(kRowGap);
    // The toolkit gives a push button a least height and a toggle button none: "Play"
    // stands as high as "Export" beside it.
    column->Add(row({m_playButton, m_exportButton}, kRowGap, wxEXPAND));
    column->AddSpacer(kRowGap);
    column->Add(row({m_keyboard}));
    SetSizer(column);
    SetSize(wxSize(width, size.y + notebookSize.y - kNotebookHeight));
}

wxSize WaveGen::notebookNeeds() const
{
    wxSize pages(0, 0);
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        pages.IncTo(contentsSize(m_notebook->GetPage(i)));
    return m_notebook->CalcSizeFromPage(pages);
}

bool WaveGen::stackOscillatorGroups()
{
    bool changed = false;
    for (DCOSet* page : m_dcoSet)
        changed = page->stackGroups() || changed;
    return changed;
}

wxSize WaveGen::fitNotebook(const wxSize& dialogSize)
{
    wxSize needed = notebookNeeds();
    const wxSize room = notebookRoom();
    // A page that scrolls sideways hides part of a group; a taller page fits more often.
    if (needed.x > room.x && stackOscillatorGroups())
        needed = notebookNeeds();
    wxSize fitted(dialogSize.x - kRowMargin, kNotebookHeight);
    fitted.IncTo(needed);
    // Pages wider than the room scroll sideways: their scroll bar takes room below the contents.
    if (needed.x > room.x)
        fitted.y = std::max(fitted.y, needed.y + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
    fitted.x = std::min(fitted.x, room.x);
    fitted.y = std::min(fitted.y, std::max(room.y, kNotebookLeastHeight));
    m_notebook->SetMinSize(fitted);
    m_notebook->SetSize(fitted);
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        m_notebook->GetPage(i)->FitInside();
    return fitted;
}

wxSize WaveGen::sizeLimit() const
{
    if (m_sizeLimit != wxDefaultSize)
        return m_sizeLimit;
    return wxDisplay(this).GetClientArea().GetSize();
}

wxSize WaveGen::notebookRoom() const
{
    // Before the other rows are laid out, they take the given size less the notebook's.
    wxSize around(kRowMargin, m_givenSize.y - kNotebookHeight);
    if (wxSizer* sizer = GetSizer(); sizer != nullptr)
        around.y = std::max(around.y, sizer->GetMinSize().y - m_notebook->GetMinSize().y);
    // The window's frame, where the toolkit knows it.
    around += GetSize() - GetClientSize();
    return sizeLimit() - around;
}

void WaveGen::refitPage(wxWindow* page)
{
    PageFont::remeasureLabels(page);
    // The page's contents keep at least the size they were given.
    for (wxWindow* contents : page->GetChildren())
        PageControls::growToContents(contents, contents->GetMinSize());
    fitNotebook(m_givenSize);
    wxSize size = GetSize();
    size.IncTo(GetSizer()->ComputeFittingWindowSize(this));
    SetSize(size);
    PageFont::layoutTree(this);
}

wxPanel* WaveGen::createPage(wxWindow* parent)
{
    auto* page = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL);
    page->SetScrollRate(kPageScrollStep, kPageScrollStep);
    CompactStyle::keepScrollBarsShown(page);
    PageWheelGuard::install(page);
    return page;
}

wxPanel* WaveGen::createSynModelPanel(wxWindow* parent)
{
    wxPanel* panel = createPage(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_synModel = new SynModel(panel, this);
    column->Add(m_synModel);
    panel->SetSizer(column);
    return panel;
}

wxPanel* WaveGen::createDCOPanel(wxWindow* parent, unsigned char index)
{
    wxPanel* panel = createPage(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_dcoSet[index] = new DCOSet(panel, index, this);
    column->Add(m_dcoSet[index]);
    panel->SetSizer(column);
    return panel;
}

// ---- Settings block ---------------------------------------------------------------------

WaveGenSettings::Settings WaveGen::currentSettings() const
{
    WaveGenSettings::Settings settings = EngineSettings::capture();
    settings.note = m_note_u8;
    settings.sampleWords = m_sampleWords;
    settings.lengthMode = m_lengthMode;
    settings.sampleRate = m_sampleRate;
    return settings;
}

WaveGenSettings::Block WaveGen::settingsBlock() const
{
    return WaveGenSettings::encode(currentSettings());
}

void WaveGen::loadConfig(FILE* file)
{
    if (file == nullptr)
        return;
    WaveGenSettings::Block read{};
    const std::size_t got = std::fread(read.data(), 1, read.size(), file);
    // What the file does not hold whole keeps its value.
    const WaveGenSettings::Settings settings = WaveGenSettings::readOver(currentSettings(), read.data(), got);
    EngineSettings::apply(settings);
    m_note_u8 = settings.note;
    m_sampleWords = settings.sampleWords;
    m_lengthMode = settings.lengthMode;
    m_sampleRate = settings.sampleRate;

    m_synModel->setLengthMode(m_lengthMode);
    m_synModel->setSampleRate(m_sampleRate);
    applyEngineRate();
    DCO_vUpdateRuntime();
    updateGUI();
    setNote(m_note_u8);
}

void WaveGen::saveConfig(FILE* file) const
{
    if (file == nullptr)
        return;
    const WaveGenSettings::Block block = settingsBlock();
    std::fwrite(block.data(), 1, block.size(), file);
}

// ---- Settings -----------------------------------------------------------------------

void WaveGen::setSound(unsigned char slot)
{
    SetTitle(wxString::Format("Wave Generator (Sound %d)", int(slot) + 1));
    m_sound_u8 = slot;
}

wxString WaveGen::getNote(unsigned char note)
{
    // The same names as every other page shows (13 is "C#-1", not "C#0").
    return wxString(NoteNames::getNote(note));
}

void WaveGen::setNote(unsigned char note)
{
    m_note_u8 = note;
    WaveKeyBand::Span span{};
    if (WaveKeyBand::spanForRate(m_sampleRate, &span))
        m_keyboard->highlightNotes(note, span.below, span.above);
    renderWaveMemory();
}

void WaveGen::setSampleRate(uint32_t rateIndex)
{
    m_sampleRate = rateIndex;
    applyEngineRate();
    // The LFOs' periods count samples: they follow the new rate from their stored
    // frequencies, as after loading the settings.
    DCO_vUpdateRuntime();
    setNote(m_note_u8);
}

unsigned int WaveGen::rateInHz() const
{
    // Any index but 0 and 1 (a damaged settings block can hold any) is 41667 Hz.
    return Ziduz2000::rateInHz(static_cast<int>(m_sampleRate));
}

void WaveGen::applyEngineRate()
{
    wavegen_sample_rate = static_cast<uint16_t>(rateInHz());
}

void WaveGen::setLengthMode(uint32_t mode)
{
    m_lengthMode = mode;
    renderWaveMemory();
}

void WaveGen::setSampleWords(uint32_t words)
{
    m_sampleWords = words;
    renderWaveMemory();
}

void WaveGen::updateGUI()
{
    m_synModel->updateGUI();
    for (DCOSet* page : m_dcoSet)
        page->updateGUI();
}

void WaveGen::renderWaveMemory()
{
    m_sampleWords = m_renderer.render(m_sampleBuffer.data(), m_sampleWords, m_lengthMode, m_note_u8);
    ++m_renderCount;
    m_waveDisp->setSampleWords(m_sampleWords);
    m_waveDisp->render();
    if (m_audio != nullptr && m_audio->isPlaying())
        startPlayback();
}

// ---- Playback and export -------------------------------------------------------------

void WaveGen::startPlayback()
{
    if (m_audio == nullptr)
        return;
    m_audio->setAudioData(m_sampleBuffer.data(), m_sampleWords);
    SampleDialogs& dialogs = m_panel != nullptr ? m_panel->getSampleDialogs() : SampleDialogs::toolkit();
    if (!playPreview(*m_audio, true, rateInHz(), dialogs, this))
        m_playButton->SetValue(false); // nothing sounds: the button says so
}

void WaveGen::stopPlayback()
{
    m_playButton->SetValue(false);
    if (m_audio != nullptr)
        m_audio->stop();
}

void WaveGen::OnPlay(wxCommandEvent&)
{
    if (m_playButton->GetValue())
        startPlayback();
    else
        stopPlayback();
}

void WaveGen::OnExport(wxCommandEvent&)
{
    stopPlayback();
    if (m_image != nullptr)
        exportGeneratedWave(*m_image, m_sound_u8, m_sampleBuffer.data(), m_sampleWords, m_sampleRate, m_note_u8);
    if (m_panel != nullptr) {
        m_panel->updateGUI();
        m_panel->resetWaveViewZoom();
        m_panel->updateWaveView();
    }
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void WaveGen::OnClose(wxCloseEvent&)
{
    // Nothing visible could stop a loop left sounding behind the closed dialog.
    stopPlayback();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
