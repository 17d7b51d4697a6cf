/*
 * Runs the import dialog around one SampleImport. A file is read as WAV or SoundFont, converted to
 * the rate in the rate box, trimmed with the start and end spins, then previewed or written into
 * the slot given to show. Each read, re-read or sound change sets the target rate first. The view
 * is then rebuilt from the import through showConvertedSample, showSelection and refreshView. WAV
 * mode enables only the channel box; SoundFont mode enables the sound list and root key field
 * instead.
 */
#include "samples/loadsample.h"

#include "controls/wavedisp.h"
#include "core/audio/audio.h"
#include "core/base/notenames.h"
#include "core/import/sampleimportfile.h"
#include "core/image/ziduz2000.h"
#include "samples/filequestions.h"
#include "samples/previewplay.h"
#include "samples/sampledialogs.h"
#include "samples/wavpaths.h"

#include <wx/odcombo.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

namespace {

const wxSize kDialogSize(600, 540);

// Radio box order: 1 is left, 2 is right, and anything else, including 0, reads both channels.
Wave::channel_mode_te channelMode(int selection)
{
    switch (selection) {
    case 1:
        return Wave::CHANNEL_LEFT;
    case 2:
        return Wave::CHANNEL_RIGHT;
    default:
        return Wave::CHANNEL_BOTH;
    }
}

// Names from files are bytes; shown as Latin-1 so that no byte is lost or refused.
wxString fromFileBytes(const std::string& text)
{
    return wxString(text.data(), wxConvISO8859_1, text.size());
}

// A RIFF file's form type decides; only a file whose content does not tell goes by the
// extension of its name.
bool readsAsWave(const std::string& path)
{
    switch (SampleImportFile::kindByContent(path)) {
    case SampleImportFile::Kind::Wave:
        return true;
    case SampleImportFile::Kind::SoundFont:
        return false;
    case SampleImportFile::Kind::Unknown:
        break;
    }
    return WavPaths::hasWavExtension(path);
}

} // namespace

LoadSampleDlg::LoadSampleDlg(wxWindow* parent, const wxPoint&, int, int, MyPanel* panel, Ziduz2000* image,
                             Audio* player, Logger* log)
    : LoadSampleDialog(parent, wxID_ANY, "Import Sample", wxDefaultPosition, kDialogSize, wxDEFAULT_DIALOG_STYLE),
      m_logger(log), m_panel(panel), m_image(image), m_player(player), m_dialogs(&SampleDialogs::toolkit()),
      m_import(log)
{
    // The display is given the import's word buffer once; later calls only tell it how many words
    // and which points to show.
    m_waveDisp->setSampleData(m_import.getWords());
    // Recorded so a failed channel change can put the box back even before any WAV has loaded.
    m_channel_read = m_channelBox->GetSelection();
    // Nothing is loaded yet, so all three mode-dependent controls stay off until loadFile picks a
    // mode.
    m_channelBox->Disable();
    m_soundCombo->Disable();
    m_rootKeyText->Disable();
}

LoadSampleDlg::~LoadSampleDlg() = default;

void LoadSampleDlg::setDialogs(SampleDialogs* dialogs)
{
    // Null restores the toolkit's dialogs rather than leaving the dialog without any.
    m_dialogs = dialogs ? dialogs : &SampleDialogs::toolkit();
}

void LoadSampleDlg::show(unsigned char slot)
{
    m_slot_u8 = slot;
    // Slots are counted from 0 internally and shown from 1, so slot 0 is titled "Import Sample 1".
    SetTitle(wxString::Format("Import Sample %d", slot + 1));
    ShowModal();
}

wxString LoadSampleDlg::getNote(unsigned char note)
{
    return wxString(NoteNames::getNote(note));
}

// ---- Loading ------------------------------------------------------------------------------

void LoadSampleDlg::OnLoad(wxCommandEvent&)
{
    const wxString path =
        m_dialogs->chooseFileToOpen(this, "Load sound file", "Wav/SoundFont files (*.wav;*.sf2)|*.wav;*.sf2");
    if (!path.empty())
        loadFile(path);
}

void LoadSampleDlg::loadFile(const wxString& path)
{
    const bool wave = readsAsWave(toFileSystemPath(path));
    // On failure the path, mode and view are left untouched; only the error box appears.
    if (!(wave ? loadWave(path) : loadSoundFont(path))) {
        reportLoadFailure();
        return;
    }
    // The path is stored only after a successful read, because a channel change re-reads from it.
    m_file_path = path;
    if (wave)
        wavMode();
    else
        soundFontMode();
    m_waveDisp->resetZoom();
    refreshView();
}

bool LoadSampleDlg::loadWave(const wxString& path)
{
    // The rate is set before reading so the freshly read sample is converted at the rate currently
    // chosen.
    applyTargetRate();
    const int channel = m_channelBox->GetSelection();
    if (!m_import.loadWave(toFileSystemPath(path), channelMode(channel)))
        return false;
    // Stored only on success, so it always names the channel of the words now held.
    m_channel_read = channel;
    showConvertedSample();
    return true;
}

void LoadSampleDlg::reportLoadFailure()
{
    wxString message = "Could not load sample file";
    const std::string& reason = m_import.getLoadError();
    if (!reason.empty())
        message << "\n" << displayName(reason);
    m_dialogs->showError(this, message);
}

void LoadSampleDlg::wavMode()
{
    m_channelBox->Enable();
    m_soundCombo->Disable();
    m_rootKeyText->Disable();
}

bool LoadSampleDlg::loadSoundFont(const wxString& path)
{
    applyTargetRate();
    if (!m_import.loadSoundFont(toFileSystemPath(path)))
        return false;
    const std::vector<std::string> names = m_import.soundFontNames();
    wxArrayString entries;
    entries.reserve(names.size());
    for (const std::string& name : names)
        entries.push_back(fromFileBytes(name));
    // All names are converted as Latin-1 so no byte of a SoundFont name is dropped.
    m_soundCombo->Set(entries); // in one call: the popup lists the entries without drawing them all
    m_soundCombo->SetSelection(0);
    showRootKey();
    showConvertedSample();
    return true;
}

void LoadSampleDlg::soundFontMode()
{
    m_channelBox->Disable();
    m_soundCombo->Enable();
    m_rootKeyText->Enable();
}

void LoadSampleDlg::makeSoundFontActive(std::size_t index)
{
    applyTargetRate();
    if (!m_import.makeSoundFontActive(index))
        return;
    showRootKey();
    showConvertedSample();
}

void LoadSampleDlg::OnSoundChange(wxCommandEvent&)
{
    const int selection = m_soundCombo->GetSelection();
    if (selection != wxNOT_FOUND)
        makeSoundFontActive(static_cast<std::size_t>(selection));
}

void LoadSampleDlg::OnChannelSelect(wxCommandEvent&)
{
    // The file may have changed since it was read; then the words and the box stay with
    // the channel they were read with.
    if (!loadWave(m_file_path)) {
        m_channelBox->SetSelection(m_channel_read);
        reportLoadFailure();
    }
    refreshView();
}

// ---- Converting ---------------------------------------------------------------------------

void LoadSampleDlg::applyTargetRate()
{
    m_import.setTargetRate(Ziduz2000::rateInHz(m_sampleRateBox->GetSelection()));
}

void LoadSampleDlg::convertSampleRate()
{
    // With no source words there is nothing to convert, and the view is left alone.
    if (m_import.getSourceWordCount() == 0)
        return;
    applyTargetRate();
    m_import.convertSampleRate();
    showConvertedSample();
}

void LoadSampleDlg::OnDestSampleRate(wxCommandEvent&)
{
    convertSampleRate();
}

void LoadSampleDlg::showConvertedSample()
{
    m_inputRateText->SetValue(wxString::Format("%u Hz", m_import.getSourceRate()));
    // The converted word count bounds both spins, so neither point can be set past the end.
    const int words = static_cast<int>(m_import.getConvertedWords());
    m_startPointSpin->SetRange(0, words);
    m_endPointSpin->SetRange(0, words);
    m_waveDisp->setSampleWords(m_import.getConvertedWords());
    showSelection();
}

void LoadSampleDlg::showRootKey()
{
    const unsigned char key = m_import.getRootKey();
    // The import's no-root-key marker shows as an empty field rather than a note name.
    m_rootKeyText->SetValue(key == SampleImport::kNoRootKey ? wxString() : getNote(key));
}

// ---- Points -------------------------------------------------------------------------------

void LoadSampleDlg::OnStartPoint(wxSpinEvent&)
{
    // A negative spin value is clamped to 0 before the unsigned cast.
    m_import.moveStartPoint(static_cast<uint32_t>(std::max(0, m_startPointSpin->GetValue())));
    showSelection();
}

void LoadSampleDlg::OnEndPoint(wxSpinEvent&)
{
    m_import.moveEndPoint(static_cast<uint32_t>(std::max(0, m_endPointSpin->GetValue())));
    showSelection();
}

void LoadSampleDlg::showSelection()
{
    // The points are read back from the import, not the spins, so the spins and display show
    // wherever the import placed them.
    const uint32_t start = m_import.getStartPoint();
    const uint32_t end = m_import.getEndPoint();
    m_startPointSpin->SetValue(static_cast<int>(start));
    m_endPointSpin->SetValue(static_cast<int>(end));
    m_sampleWordsText->SetValue(wxString::Format("%u", end - start));
    m_waveDisp->setStartPoint(start);
    m_waveDisp->setEndPoint(end);
    refreshView();
}

void LoadSampleDlg::refreshView()
{
    m_waveDisp->Refresh(true);
    m_waveDisp->render();
}

// ---- Preview, import, cancel --------------------------------------------------------------

void LoadSampleDlg::OnPlay(wxCommandEvent&)
{
    const uint32_t start = m_import.getStartPoint();
    const uint32_t end = m_import.getEndPoint();
    // Empty or inverted selections and a missing player play nothing.
    if (m_import.getConvertedWords() == 0 || end <= start || m_player == nullptr)
        return;
    // Playback starts at the start point inside the import's buffer and runs for the selection's
    // length.
    m_player->setAudioData(m_import.getWords() + start, end - start);
    playPreview(*m_player, false, m_import.getTargetRate(), *m_dialogs, this);
}

void LoadSampleDlg::OnImport(wxCommandEvent&)
{
    if (m_image != nullptr)
        m_import.importInto(*m_image, m_slot_u8);
    close(wxID_OK);
}

void LoadSampleDlg::OnCancel(wxCommandEvent&)
{
    close(wxID_CANCEL);
}

void LoadSampleDlg::close(int result)
{
    // The dialog can be shown without ShowModal; then it is only hidden.
    if (IsModal())
        EndModal(result);
    else
        Hide();
}
