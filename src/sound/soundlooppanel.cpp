#include "sound/soundlooppanel.h"

#include "controls/wavedisp.h"
#include "core/image/ziduz2000.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundparam.h"

#include <algorithm>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
const wxSize kPageSize(970, 410);
const wxSize kWaveViewSize(950, 185);
const wxSize kPlayButtonSize(63, 20);
constexpr int kWaveSelectionWidth = 125;
constexpr int kBorder = 5;

const char* const kWaveSelections[] = {"whole sample", "sustain loop", "release loop"};

wxString onOff(bool on)
{
    return on ? "on" : "off";
}
} // namespace

SoundLoopPanelImpl::SoundLoopPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                                       MySoundParam* soundPage)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_panel(panel), m_sound_u8(sound),
      m_image(image), m_soundPage(soundPage), m_menu(*this, *this, soundPage, MySoundParam::commandHandlers())
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_waveView = new WaveDisp(this, wxID_ANY, wxDefaultPosition, kWaveViewSize);
    m_waveView->SetMinSize(wxSize(-1, kWaveViewSize.y));
    column->Add(m_waveView, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

    m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(m_summary, 0, wxALL, kBorder);

    auto* playRow = new wxBoxSizer(wxHORIZONTAL);
    m_waveSelection = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    for (const char* mode : kWaveSelections)
        m_waveSelection->Append(mode);
    m_waveSelection->SetMinSize(wxSize(std::max(kWaveSelectionWidth, m_waveSelection->GetBestSize().x), -1));
    m_waveSelection->SetSelection(WAVE_SELECTION_WHOLE_SAMPLE);
    playRow->Add(m_waveSelection, 0, wxLEFT | wxRIGHT, kBorder);
    m_playButton = new wxToggleButton(this, wxID_ANY, "P L A Y", wxDefaultPosition, kPlayButtonSize);
    m_playButton->Hide();
    playRow->Add(m_playButton, 0, wxLEFT | wxRIGHT, kBorder);
    column->Add(playRow, 0, wxALL, kBorder);
    SetSizer(column);
    Layout();

    m_playButton->Bind(wxEVT_TOGGLEBUTTON, &SoundLoopPanelImpl::OnPlay, this);
    m_waveSelection->Bind(wxEVT_COMBOBOX, &SoundLoopPanelImpl::OnWaveSelection, this);

    m_waveView->setHighlightType(WaveDisp::HIGHLIGHT_SAMPLE);
    activateSound(sound);
}

SoundLoopPanelImpl::~SoundLoopPanelImpl() = default;

void SoundLoopPanelImpl::activateSound(unsigned char sound)
{
    m_sound_u8 = sound;
    m_updateLoopParamsActive = false;
    if (m_image != nullptr)
        m_waveView->setSampleData(m_image->getSampleData(m_sound_u8));
    updateWaveView();
    updateGUI();
    m_updateLoopParamsActive = true;
}

void SoundLoopPanelImpl::updateGUI()
{
    if (m_image == nullptr)
        return;
    const Ziduz2000& image = *m_image;
    const unsigned char s = m_sound_u8;
    m_summary->SetLabel(wxString::Format(
        "%u words: start %u, end %u; sustain loop %u-%u (%s); release loop %u-%u (%s)",
        unsigned(image.getSampleWords(s)), unsigned(image.getStartPoint(s)), unsigned(image.getEndPoint(s)),
        unsigned(image.getSustainLoopStart(s)), unsigned(image.getSustainLoopEnd(s)),
        onOff(image.sustainLoopEnabled(s)), unsigned(image.getReleaseLoopStart(s)),
        unsigned(image.getReleaseLoopEnd(s)), onOff(image.releaseLoopEnabled(s))));
}

void SoundLoopPanelImpl::updateWaveView()
{
    if (m_image == nullptr)
        return;
    const Ziduz2000& image = *m_image;
    const unsigned char s = m_sound_u8;
    // The view never reads past the slot, whatever the record says.
    m_waveView->setSampleWords(std::min(image.getSampleWords(s), Ziduz2000::kSlotWords));
    m_waveView->setStartPoint(image.getStartPoint(s));
    m_waveView->setEndPoint(image.getEndPoint(s));
    m_waveView->setSustainLoopStart(image.getSustainLoopStart(s));
    m_waveView->setSustainLoopEnd(image.getSustainLoopEnd(s));
    m_waveView->setReleaseLoopStart(image.getReleaseLoopStart(s));
    m_waveView->setReleaseLoopEnd(image.getReleaseLoopEnd(s));
    m_waveView->setDisplaySustainLoop(image.sustainLoopEnabled(s));
    m_waveView->setDisplayReleaseLoop(image.releaseLoopEnabled(s));
    m_waveView->render();
}

void SoundLoopPanelImpl::resetWaveViewZoom()
{
    m_waveView->resetZoom();
    m_waveView->render();
}

uint16_t SoundLoopPanelImpl::getWaveSelection() const
{
    const int selection = m_waveSelection->GetSelection();
    return selection == wxNOT_FOUND ? uint16_t(WAVE_SELECTION_NONE) : static_cast<uint16_t>(selection);
}

void SoundLoopPanelImpl::OnPlay(wxCommandEvent& event)
{
    if (m_soundPage != nullptr)
        m_soundPage->OnPlay(event);
}

void SoundLoopPanelImpl::OnWaveSelection(wxCommandEvent&)
{
    if (m_soundPage != nullptr)
        m_soundPage->stopPlayback();
    const uint16_t selection = getWaveSelection();
    if (selection <= WAVE_SELECTION_RELEASE_LOOP)
        m_waveView->setHighlightType(static_cast<WaveDisp::hightlighttype_te>(selection + 1));
}
