#include "sound/soundparam.h"

#include "app/mypanel.h"
#include "core/audio/audio.h"
#include "core/image/ziduz2000.h"

#include <algorithm>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
const wxSize kSubNotebookSize(1072, 505);
constexpr int kPlayButtonWidth = 92;

wxString onOff(bool on)
{
    return on ? "on" : "off";
}

wxString rateText(Ziduz2000::sample_rate_te rate)
{
    switch (rate) {
    case Ziduz2000::SAMPLE_RATE_15625: return "15.625kHz";
    case Ziduz2000::SAMPLE_RATE_31250: return "31.250kHz";
    default: return "41.667kHz";
    }
}
} // namespace

MySoundParam::MySoundParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound, Audio* audio,
                           WaveGen* waveGenerator, Logger* logger)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_panel(panel), m_image(image), m_audio(audio), m_waveGenerator(waveGenerator), m_logger(logger),
      m_sound_u8(sound)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* notebookRow = new wxBoxSizer(wxHORIZONTAL);
    notebookRow->AddSpacer(5);
    notebookRow->Add(createSubNotebook());
    column->Add(notebookRow);
    column->AddSpacer(9);

    auto* editRow = new wxBoxSizer(wxHORIZONTAL);
    editRow->AddSpacer(6);
    int buttonHeight = panel != nullptr ? panel->GetFont().GetPointSize() + 15 : -1;
    m_playButton = new wxToggleButton(this, kPlayButtonId, "Play Sample", wxDefaultPosition,
                                      wxSize(kPlayButtonWidth, buttonHeight));
    editRow->Add(m_playButton);
    column->Add(editRow);
    column->AddSpacer(8);
    SetSizerAndFit(column);

    m_playButton->Bind(wxEVT_TOGGLEBUTTON, &MySoundParam::OnPlay, this);
    updateGUI();
}

MySoundParam::~MySoundParam()
{
    stopPlayback();
}

wxNotebook* MySoundParam::createSubNotebook()
{
    m_subNotebook = new wxNotebook(this, kSubNotebookId, wxDefaultPosition, kSubNotebookSize);
    m_loopSummary = addSubPage(m_subNotebook, " Loop Editor ");
    m_sampleSummary = addSubPage(m_subNotebook, " Sample Configuration ");
    m_synthSummary = addSubPage(m_subNotebook, " Analogue Settings ");
    m_subNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &MySoundParam::OnNotebookChanged, this);
    return m_subNotebook;
}

wxStaticText* MySoundParam::addSubPage(wxNotebook* notebook, const wxString& label)
{
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* text = new wxStaticText(page, wxID_ANY, wxEmptyString);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    column->Add(text, 0, wxLEFT, 10);
    page->SetSizer(column);
    notebook->AddPage(page, label, false);
    return text;
}

void MySoundParam::updateGUI()
{
    bool writeBack = m_updateLoopParamsActive;
    m_updateLoopParamsActive = false; // refreshing the point controls must not write them back
    refreshSubPages();
    enablePlayButtonBySlot();
    m_updateLoopParamsActive = writeBack;
}

void MySoundParam::refreshSubPages()
{
    if (m_image == nullptr)
        return;
    unsigned char s = m_sound_u8;
    const Ziduz2000& image = *m_image;
    m_loopSummary->SetLabel(wxString::Format(
        "Sound %d: start %u, end %u; sustain loop %u-%u (%s); release loop %u-%u (%s)", s + 1,
        unsigned(image.getStartPoint(s)), unsigned(image.getEndPoint(s)), unsigned(image.getSustainLoopStart(s)),
        unsigned(image.getSustainLoopEnd(s)), onOff(image.sustainLoopEnabled(s)),
        unsigned(image.getReleaseLoopStart(s)), unsigned(image.getReleaseLoopEnd(s)),
        onOff(image.releaseLoopEnabled(s))));
    const SoundRecord& record = image.m_sound_ast[s];
    const char* name = image.getSampleName(s);
    m_sampleSummary->SetLabel(wxString::Format("Sound %d: \"%s\", %u words at %s, root key %u", s + 1,
                                               wxString::FromUTF8(name != nullptr ? name : ""),
                                               unsigned(image.getSampleWords(s)), rateText(image.getSampleRate(s)),
                                               unsigned(record.root_key)));
    m_synthSummary->SetLabel(wxString::Format(
        "Sound %d: amplifier attack %u, decay %u, sustain %u, release %u; filter attack %u, decay %u, sustain %u, "
        "release %u",
        s + 1, record.amp_attack_rate, record.amp_decay_rate, record.amp_sustain_level, record.amp_release_rate,
        record.filt_attack_rate, record.filt_decay_rate, record.filt_sustain_level, record.filt_release_rate));
}

void MySoundParam::enablePlayButtonBySlot()
{
    bool holdsWords = m_image != nullptr && m_image->getSampleWords(m_sound_u8) != 0;
    m_playButton->Enable(holdsWords);
}

void MySoundParam::activateSound(unsigned char sound)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    m_sound_u8 = sound;
    updateGUI();
    if (m_image != nullptr)
        m_image->sendSelectRequest();
}

void MySoundParam::setSubNotebook(unsigned char page)
{
    if (page < m_subNotebook->GetPageCount())
        m_subNotebook->ChangeSelection(page);
}

void MySoundParam::startPlayback()
{
    if (m_audio == nullptr || m_image == nullptr)
        return;
    uint32_t words = std::min(m_image->getSampleWords(m_sound_u8), Ziduz2000::kSlotWords);
    m_audio->setAudioData(m_image->getSampleData(m_sound_u8), words);
    m_audio->play(false, Ziduz2000::rateInHz(m_image->getSampleRate(m_sound_u8)));
    m_previewActive = true;
}

void MySoundParam::stopPlayback()
{
    if (!m_previewActive)
        return;
    if (m_audio != nullptr)
        m_audio->stop();
    m_previewActive = false;
    m_playButton->SetValue(false);
}

void MySoundParam::resetWaveViewZoom()
{
    refreshSubPages();
}

void MySoundParam::updateWaveView()
{
    refreshSubPages();
}

void MySoundParam::transferStarted()
{
    m_playButton->Disable();
}

void MySoundParam::transferEnded()
{
    if (m_image != nullptr && m_image->getSampleWords(m_sound_u8) != 0)
        m_playButton->Enable();
}

void MySoundParam::OnPlay(wxCommandEvent&)
{
    if (m_playButton->GetValue())
        startPlayback();
    else
        stopPlayback();
}

void MySoundParam::OnNotebookChanged(wxBookCtrlEvent& event)
{
    if (m_panel != nullptr && event.GetSelection() >= 0)
        m_panel->soundNoteBookChanged(static_cast<unsigned char>(event.GetSelection()));
}
