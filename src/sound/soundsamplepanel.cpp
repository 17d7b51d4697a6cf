#include "sound/soundsamplepanel.h"

#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundparam.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
const wxSize kPageSize(970, 410);
constexpr int kBorder = 10;

wxString rateText(Ziduz2000::sample_rate_te rate)
{
    switch (rate) {
    case Ziduz2000::SAMPLE_RATE_15625: return "15.625kHz";
    case Ziduz2000::SAMPLE_RATE_31250: return "31.250kHz";
    default: return "41.667kHz";
    }
}
} // namespace

SoundSamplePanelImpl::SoundSamplePanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                                           MySoundParam* soundPage)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_panel(panel), m_sound_u8(sound),
      m_image(image), m_soundPage(soundPage), m_menu(*this, *this, soundPage, MySoundParam::commandHandlers())
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(m_summary, 0, wxALL, kBorder);
    SetSizer(column);

    updateGUI();
}

SoundSamplePanelImpl::~SoundSamplePanelImpl() = default;

void SoundSamplePanelImpl::activateSound(unsigned char sound)
{
    m_sound_u8 = sound;
    updateGUI();
}

void SoundSamplePanelImpl::updateGUI()
{
    if (m_image == nullptr)
        return;
    const Ziduz2000& image = *m_image;
    const unsigned char s = m_sound_u8;
    const SoundRecord& record = image.m_sound_ast[s];
    const char* name = image.getSampleName(s);
    wxString text = wxString::Format("\"%s\", %u words at %s, root key %u", wxString::FromUTF8(name ? name : ""),
                                     unsigned(image.getSampleWords(s)), rateText(image.getSampleRate(s)),
                                     unsigned(record.root_key));
    // The maps of the sound's own half: 1..8 or 9..G.
    const unsigned firstMap = s < Ziduz2000::kSoundsPerHalf ? 0 : Ziduz2000::kSoundsPerHalf;
    for (unsigned k = 0; k < Ziduz2000::kSoundsPerHalf; ++k) {
        const unsigned map = firstMap + k;
        const wxString mapName = MyMapParam::mapLabel(static_cast<unsigned char>(map));
        const unsigned char transpose = record[SoundRecord::kTransposeMap1 + k];
        if (transpose == SoundRecord::kNotInMap)
            text += wxString::Format("\nMap %s: not used", mapName);
        else
            text += wxString::Format("\nMap %s: transpose %d, high key %u", mapName, int(static_cast<signed char>(transpose)),
                                     unsigned(record[SoundRecord::kHiKeyMap1 + k]));
    }
    m_summary->SetLabel(text);
}
