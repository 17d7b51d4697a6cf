#include "sound/soundparam.h"

#include "app/mypanel.h"
#include "controls/label.h"
#include "controls/pagefont.h"
#include "controls/tabclick.h"
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "core/files/bytesource.h"
#include "core/files/soundfile.h"
#include "core/image/ziduz2000.h"
#include "samples/filequestions.h"
#include "samples/loadsample.h"
#include "samples/previewplay.h"
#include "samples/sampledialogs.h"
#include "sound/keymapping.h"
#include "sound/soundcopy.h"
#include "sound/soundcopydlg.h"
#include "sound/soundkeyboard.h"
#include "sound/soundlooppanel.h"
#include "sound/soundpreview.h"
#include "sound/soundpurge.h"
#include "sound/soundsamplepanel.h"
#include "sound/soundsynthpanel.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
const wxSize kSubNotebookSize(1072, 505);
constexpr int kSubNotebookIndent = 5;
const wxSize kKeyboardSize(970, 100);
constexpr int kKeyboardRowHeight = 140;
constexpr int kEditComboWidth = 137;
constexpr int kEditLabelHeight = 12;
constexpr int kPlayButtonWidth = 92;
constexpr int kPlayButtonPadding = 15; // added to the main panel's font size
constexpr int kDrawnForPoints = 8;      // the program's default font size
constexpr int kImportDialogWidth = 600;
constexpr int kImportDialogHeight = 500;
const char* const kSoundExtension = ".p2s";
const char* const kSoundWildcard = "Sound files (*.p2s)|*.p2s";
const char* const kSoundFilesWildcard = "Sound Files (*.p2s)|*.p2s";
const char* const kWaveWildcard = "Wave Files (*.wav)|*.wav";

// Wide enough for its longest entry in either half of the sounds, besides GTK's own frame
// and arrow, so the entry never changes width with the sound and the map number shows.
void fitEditComboToEntries(wxComboBox& combo)
{
    int widest = 0;
    for (unsigned firstOfHalf : {0u, Ziduz2000::kSoundsPerHalf})
        for (const std::string& item : KeyMapping::editItems(static_cast<unsigned char>(firstOfHalf)))
            widest = std::max(widest, combo.GetTextExtent(wxString::FromUTF8(item)).x);
    combo.SetMinSize(wxSize(std::max(kEditComboWidth, combo.GetSizeFromTextSize(widest).x), -1));
}
} // namespace

const SoundCommandMenu::Handlers<MySoundParam>& MySoundParam::commandHandlers()
{
    static const SoundCommandMenu::Handlers<MySoundParam> handlers = {
        &MySoundParam::OnLoad,        &MySoundParam::OnSave,           &MySoundParam::OnGetSound,
        &MySoundParam::OnGetSoundParam, &MySoundParam::OnCopy,         &MySoundParam::OnCopyParamToAll,
        &MySoundParam::OnDeleteSound, &MySoundParam::OnImport,         &MySoundParam::OnExport,
        &MySoundParam::OnWaveGen,     &MySoundParam::OnPurge,
    };
    return handlers;
}

MySoundParam::MySoundParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound, Audio* audio,
                           WaveGen* waveGenerator, Logger* logger)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_logger(logger),
      m_panel(panel), m_sound_u8(sound), m_image(image), m_audio(audio), m_waveGenerator(waveGenerator),
      m_previewBuffer(std::make_unique<uint16_t[]>(SoundPreview::kBufferWords))
{
    m_importDialog =
        new LoadSampleDlg(this, wxDefaultPosition, kImportDialogWidth, kImportDialogHeight, panel, image, audio, logger);
    if (panel != nullptr)
        m_importDialog->setDialogs(&panel->getSampleDialogs());

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(createSubNotebook());
    column->AddSpacer(9);
    column->Add(createEditRow());
    column->AddSpacer(8);
    fillEditCombo();
    m_editCombo->SetSelection(KEYBOARD_EDIT_ROOT_KEY);
    fitEditComboToEntries(*m_editCombo);
    column->Add(createKeyboardRow());
    SetSizerAndFit(column);

    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {}); // the page's own background offers nothing
    m_editCombo->Bind(wxEVT_COMBOBOX, &MySoundParam::OnKeyboardEditSelection, this);
    // Typed text leaves no item selected: the keyboard then labels only the root key.
    m_editCombo->Bind(wxEVT_TEXT, &MySoundParam::OnKeyboardEditSelection, this);
    m_playButton->Bind(wxEVT_TOGGLEBUTTON, &MySoundParam::OnPlay, this);
    m_subNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &MySoundParam::OnNotebookChanged, this);
    updateGUI();
    m_copyDialog = new SoundCopyDialog(this, wxID_ANY, wxDefaultPosition);
    // The sub-pages measure their own labels again; this page has "Edit:" and its combo,
    // whose row has room to grow.
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] {
        m_editLabel->InvalidateBestSize();
        fitEditComboToEntries(*m_editCombo);
        Layout();
    });
}

MySoundParam::~MySoundParam()
{
    stopPlayback();
    delete m_copyDialog;
    delete m_importDialog;
}

wxSizer* MySoundParam::createSubNotebook()
{
    m_subNotebook = new wxNotebook(this, kSubNotebookId, wxDefaultPosition, kSubNotebookSize, 0);
    TabClick::install(m_subNotebook);
    m_loopPage = new SoundLoopPanelImpl(m_subNotebook, m_panel, m_image, m_sound_u8, this);
    m_subNotebook->AddPage(m_loopPage, " Loop Editor ", false);
    m_samplePage = new SoundSamplePanelImpl(m_subNotebook, m_panel, m_image, m_sound_u8, this);
    m_subNotebook->AddPage(m_samplePage, " Sample Configuration ", false);
    m_synthPage = new SoundSynthPanelImpl(m_subNotebook, m_panel, m_image, m_sound_u8, this);
    m_subNotebook->AddPage(m_synthPage, " Analogue Settings ", false);
    fitSubNotebookToPages();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(kSubNotebookIndent);
    row->Add(m_subNotebook);
    return row;
}

// The notebook is as large as its pages need, not the size it was made with: GTK's
// vertical sliders with their value and range make the analogue settings wider than they
// were drawn for, and GTK's menu and status bars leave the main window less room than the
// page was drawn with. The pages fit it again once their font takes effect.
void MySoundParam::fitSubNotebookToPages()
{
    PageFont::fitBookToPages(m_subNotebook);
}

wxSizer* MySoundParam::createEditRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(6);
    m_editLabel = Label::create(this, "Edit:", wxSize(-1, kEditLabelHeight));
    // 12 pixels high, or a line of the page's font.
    m_editLabel->SetMinSize(wxSize(-1, std::max(kEditLabelHeight, m_editLabel->GetCharHeight())));
    row->Add(m_editLabel);
    row->AddSpacer(20);
    m_editCombo = new wxComboBox(this, kEditComboId, wxEmptyString, wxDefaultPosition, wxSize(kEditComboWidth, -1),
                                 0, nullptr, 0);
    row->Add(m_editCombo);
    row->AddSpacer(15);
    const int points = m_panel != nullptr ? m_panel->GetFont().GetPointSize() : kDrawnForPoints;
    const int buttonHeight = m_panel != nullptr ? points + kPlayButtonPadding : -1;
    // The width was drawn for the default font: a larger one widens it in proportion, so
    // that the text stays whole.
    const int buttonWidth = kPlayButtonWidth * std::max(points, kDrawnForPoints) / kDrawnForPoints;
    m_playButton = new wxToggleButton(this, kPlayButtonId, "Play Sample", wxDefaultPosition,
                                      wxSize(buttonWidth, buttonHeight));
    row->Add(m_playButton);
    return row;
}

wxSizer* MySoundParam::createKeyboardRow()
{
    m_keyboard = new SoundKeyboard(this, wxID_ANY, wxDefaultPosition, kKeyboardSize, this, m_image, m_sound_u8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->SetMinSize(wxSize(-1, kKeyboardRowHeight));
    row->AddSpacer(5);
    row->Add(m_keyboard, 0, wxALIGN_BOTTOM);
    return row;
}

void MySoundParam::fillEditCombo()
{
    m_editCombo->Clear();
    for (const std::string& item : KeyMapping::editItems(m_sound_u8))
        m_editCombo->Append(wxString::FromUTF8(item));
}

int MySoundParam::editSelection() const
{
    return m_editCombo->GetSelection();
}

// ---- Current sound and refresh --------------------------------------------------------

void MySoundParam::activateSound(unsigned char sound)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    m_sound_u8 = sound;
    m_loopPage->activateSound(sound);
    m_samplePage->activateSound(sound);
    m_synthPage->activateSound(sound);

    // Both halves list nine items, so the same index stays selected: map 3 on sound 3
    // becomes map B on sound 12.
    const int selection = editSelection();
    fillEditCombo();
    if (selection >= 0 && selection < int(m_editCombo->GetCount()))
        m_editCombo->SetSelection(selection);
    updateGUI();
    m_keyboard->activateSound(sound);
    m_keyboard->setKeyboardEditSelection(static_cast<keyboard_edit_selection_te>(editSelection()));
    if (m_image != nullptr)
        m_image->sendSelectRequest();
}

void MySoundParam::updateGUI()
{
    const bool writeBack = getUpdateLoopParamsActive();
    setUpdateLoopParamsActive(false); // refreshing the point controls must not write them back
    // Only the sub-page shown; another is refreshed when it is shown, through here.
    switch (m_subNotebook->GetSelection()) {
    case SUBPAGE_SAMPLE_CONFIGURATION:
        m_samplePage->updateGUI();
        break;
    case SUBPAGE_ANALOGUE_SETTINGS:
        m_synthPage->displaySettings();
        m_synthPage->updateGUI();
        break;
    default:
        m_loopPage->updateGUI();
    }
    enablePlayButtons(m_image != nullptr && m_image->getSampleWords(m_sound_u8) != 0);
    m_keyboard->Refresh(true);
    // As before, not simply on: a refresh inside a data file load keeps it off.
    setUpdateLoopParamsActive(writeBack);
}

void MySoundParam::enablePlayButtons(bool enable)
{
    m_playButton->Enable(enable);
    m_loopPage->getPlayButton()->Enable(enable);
}

void MySoundParam::setSubNotebook(unsigned char page)
{
    // Selecting the page already in front would still move the keyboard focus into it (the
    // toolkit's notebook focuses the page it selects), and every move of the focus out of
    // and back into the tabs makes GTK restyle the whole sub-notebook.
    if (page < m_subNotebook->GetPageCount() && m_subNotebook->GetSelection() != int(page))
        m_subNotebook->ChangeSelection(page);
}

void MySoundParam::resetWaveViewZoom()
{
    m_loopPage->resetWaveViewZoom();
}

void MySoundParam::updateWaveView()
{
    m_loopPage->updateWaveView();
}

void MySoundParam::setUpdateLoopParamsActive(bool active)
{
    m_loopPage->setUpdateLoopParamsActive(active);
}

bool MySoundParam::getUpdateLoopParamsActive() const
{
    return m_loopPage->getUpdateLoopParamsActive();
}

void MySoundParam::applyParameterToAll(bool active)
{
    m_synthPage->applyParameterToAll(active);
}

bool MySoundParam::getApplyParameterToAll() const
{
    return m_synthPage->getApplyParameterToAll();
}

void MySoundParam::transferStarted()
{
    enablePlayButtons(false);
}

void MySoundParam::transferEnded()
{
    if (m_image != nullptr && m_image->getSampleWords(m_sound_u8) != 0)
        enablePlayButtons(true);
}

void MySoundParam::OnNotebookChanged(wxBookCtrlEvent&)
{
    if (m_asyncPlayActive)
        stopPlayback();
    const int page = m_subNotebook->GetSelection();
    if (m_panel != nullptr && page >= 0)
        m_panel->soundNoteBookChanged(static_cast<unsigned char>(page));
    else
        updateGUI();
}

// ---- Preview --------------------------------------------------------------------------

void MySoundParam::OnPlay(wxCommandEvent&)
{
    if (m_playButton->GetValue() || m_loopPage->getPlayButton()->GetValue())
        startPlayback();
    else
        stopPlayback();
}

void MySoundParam::startPlayback()
{
    m_asyncPlayActive = false;
    if (m_audio == nullptr || m_image == nullptr)
        return;
    const SoundPreview::Preview preview =
        SoundPreview::build(*m_image, m_sound_u8, m_loopPage->getWaveSelection(), m_previewBuffer.get());
    if (!preview.playable) {
        // Points out of order or beyond the slot, or no play mode: nothing to hear, and
        // no earlier loop goes on sounding as if it were this one.
        m_audio->stop();
        popUpPlayButtons();
        return;
    }
    m_audio->setAudioData(preview.words, preview.count);
    SampleDialogs& dialogs = m_panel != nullptr ? m_panel->getSampleDialogs() : SampleDialogs::toolkit();
    if (!playPreview(*m_audio, preview.loop, preview.rate, dialogs, this)) {
        popUpPlayButtons(); // nothing sounds, so nothing is left to stop
        return;
    }
    if (preview.loop)
        m_asyncPlayActive = true;
    else
        popUpPlayButtons(); // a whole sample plays once; the next press plays it again
}

void MySoundParam::stopPlayback()
{
    if (!m_asyncPlayActive)
        return;
    if (m_audio != nullptr)
        m_audio->stop();
    m_asyncPlayActive = false;
    popUpPlayButtons();
}

void MySoundParam::stopAnyPreview()
{
    stopPlayback();
    // A whole sample plays once with both buttons up and no flag; only the player knows
    // whether it still sounds.
    if (m_audio != nullptr && m_audio->isPlaying())
        m_audio->stop();
}

void MySoundParam::popUpPlayButtons()
{
    m_playButton->SetValue(false);
    m_loopPage->getPlayButton()->SetValue(false);
}

// ---- Key mapping ----------------------------------------------------------------------

void MySoundParam::OnKeyboardEditSelection(wxCommandEvent&)
{
    m_keyboard->setKeyboardEditSelection(static_cast<keyboard_edit_selection_te>(editSelection()));
}

void MySoundParam::setTransposeOrigin(unsigned char key)
{
    if (m_image != nullptr)
        KeyMapping::setTransposeOrigin(m_image->m_sound_ast[m_sound_u8], editSelection(), key);
    finishKeyMappingEdit();
}

void MySoundParam::noteEvent(unsigned char key)
{
    if (m_image != nullptr)
        KeyMapping::setHighKey(m_image->m_sound_ast[m_sound_u8], editSelection(), key);
    finishKeyMappingEdit();
}

void MySoundParam::finishKeyMappingEdit()
{
    if (m_image == nullptr || m_panel == nullptr)
        return;
    m_image->updateParamBytesFromStruct();
    m_panel->updateGUI();
    if (m_panel->getOnlineUpdateActive())
        sendCurrentSoundOnline();
}

void MySoundParam::sendCurrentSoundOnline()
{
    if (m_image->transferSoundParam2Proph(m_sound_u8))
        m_panel->transferStarted();
}

// ---- Commands -------------------------------------------------------------------------

void MySoundParam::OnGetSound(wxCommandEvent&)
{
    if (m_image->transferSound2PC(m_sound_u8))
        m_panel->transferStarted();
}

void MySoundParam::OnGetSoundParam(wxCommandEvent&)
{
    if (m_image->transferSoundParam2PC(m_sound_u8))
        m_panel->transferStarted();
}

void MySoundParam::OnDeleteSound(wxCommandEvent&)
{
    stopPlayback();
    m_image->setSampleName("", m_sound_u8);
    // The words stay in the slot; nothing is sent, also online.
    m_image->deleteSample(m_sound_u8);
    resetWaveViewZoom();
    updateWaveView();
}

void MySoundParam::OnImport(wxCommandEvent&)
{
    // The dialog previews through the same player.
    stopAnyPreview();
    m_importDialog->show(m_sound_u8);
    // Whatever happened in the dialog.
    m_panel->updateGUI();
    m_panel->resetWaveViewZoom();
    m_panel->updateWaveView();
}

void MySoundParam::OnWaveGen(wxCommandEvent&)
{
    // The generator plays through the same player, and its export may replace the sample.
    // A whole sample still playing out counts too: the generator's first render would
    // take it for its own preview and loop the new sound with its "Play" up.
    stopAnyPreview();
    // Its export refreshes the pages itself.
    m_waveGenerator->setSound(m_sound_u8);
    m_waveGenerator->ShowModal();
}

void MySoundParam::OnCopy(wxCommandEvent&)
{
    m_copyDialog->ShowModal();
    if (!m_copyDialog->getCopyFlag())
        return;
    const auto destination = static_cast<unsigned char>(m_copyDialog->getDestination() - 1);
    if (destination >= Ziduz2000::kSounds)
        return;
    if (m_copyDialog->getCopyParametersOnly()) {
        SoundCopy::copyParameters(m_image->m_sound_ast[m_sound_u8], m_image->m_sound_ast[destination]);
        m_image->updateParamBytesFromStruct();
        // The destination is the sound that changed.
        if (m_panel->getOnlineUpdateActive() && m_image->transferSoundParam2Proph(destination))
            m_panel->transferStarted();
    } else {
        // Nothing is sent after a full copy, also online.
        SoundCopy::copySound(*m_image, m_sound_u8, destination);
    }
    refreshAfterCopy();
}

void MySoundParam::OnCopyParamToAll(wxCommandEvent&)
{
    copyParamToAll();
}

void MySoundParam::copyParamToAll()
{
    SoundCopy::copyParametersToAll(*m_image, m_sound_u8);
    if (m_panel->getOnlineUpdateActive() && m_image->transferAllSoundParameter2Prophet())
        m_panel->transferStarted();
    refreshAfterCopy();
}

void MySoundParam::refreshAfterCopy()
{
    m_image->updateStructsFromParamBytes();
    m_panel->updateGUI();
    m_panel->updateWaveView();
}

// The sound file commands and purge fill these in.
// ---- Sound files and purge ------------------------------------------------------------

void MySoundParam::OnSave(wxCommandEvent&)
{
    SampleDialogs& dialogs = m_panel->getSampleDialogs();
    const std::string path = chooseSaveTarget(dialogs, this, "Save sound file", kSoundWildcard, kSoundExtension,
                                              FileExtension::Match_te::ContainsCaseSensitive, "Save sound file");
    if (path.empty())
        return;
    if (!SoundFile::save(*m_image, m_sound_u8, path)) {
        dialogs.showError(this, "Could not save Sound File");
        return;
    }
    if (m_logger != nullptr)
        m_logger->log("sname: %s", SoundFile::nameOf(m_image->getSampleName(m_sound_u8)).c_str());
}

void MySoundParam::OnLoad(wxCommandEvent&)
{
    SampleDialogs& dialogs = m_panel->getSampleDialogs();
    const wxString chosen = dialogs.chooseFileToOpen(this, "Load Sound File", kSoundFilesWildcard);
    if (chosen.empty())
        return;
    // The whole file is read and checked before anything of the sound changes.
    const std::string path = toFileSystemPath(chosen);
    FileByteSource source;
    SoundFile::Contents contents;
    if (path.empty() || !source.open(path.c_str()) || !SoundFile::read(source, contents)) {
        dialogs.showError(this, "Could not load Dump File");
        return;
    }
    setUpdateLoopParamsActive(false);
    SoundFile::apply(*m_image, m_sound_u8, contents, m_logger);
    m_panel->updateGUI();
    resetWaveViewZoom();
    updateWaveView();
    setUpdateLoopParamsActive(true);
}

void MySoundParam::OnExport(wxCommandEvent&)
{
    if (m_image->getSampleWords(m_sound_u8) == 0)
        return;
    SampleDialogs& dialogs = m_panel->getSampleDialogs();
    const std::string path = chooseSaveTarget(dialogs, this, "Save Wave File", kWaveWildcard, ".wav",
                                              FileExtension::Match_te::EndsWithAnyCase, "Save Wave File");
    if (path.empty())
        return;
    if (!m_image->saveWave(m_sound_u8, path.c_str()))
        dialogs.showError(this, "Could not save Wave File");
}

void MySoundParam::OnPurge(wxCommandEvent&)
{
    stopPlayback();
    if (!SoundPurge::purge(*m_image, m_sound_u8)) {
        if (m_logger != nullptr)
            m_logger->log("Purge of sound %u: no sample between its start and end points", unsigned(m_sound_u8 + 1));
        return;
    }
    m_panel->updateGUI();
    updateWaveView();
}
