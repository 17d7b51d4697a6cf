#include "wavegen/wavegen.h"

#include "core/base/notenames.h"
#include "core/image/ziduz2000.h"

#include <algorithm>
#include <cstddef>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString rateText(uint32_t rateIndex)
{
    switch (rateIndex) {
    case 0: return "15.625kHz";
    case 1: return "31.250kHz";
    default: return "41.667kHz";
    }
}
} // namespace

WaveGen::WaveGen(wxWindow* parent, int id, unsigned char slot, Ziduz2000* image, MyPanel* panel, Audio* audio,
                 const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, wxEmptyString, position, size, style, name), m_image(image), m_panel(panel),
      m_audio(audio), m_settings(WaveGenSettings::defaults())
{
    setSound(slot);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(5);
    row->Add(m_summary);
    column->Add(row);
    SetSizer(column);
    updateGUI();
}

WaveGen::~WaveGen() = default;

void WaveGen::loadConfig(FILE* file)
{
    if (file == nullptr)
        return;
    WaveGenSettings::Block read{};
    std::size_t got = std::fread(read.data(), 1, read.size(), file);
    // A file that ends inside a field leaves that field whole at its old value.
    std::size_t whole = WaveGenSettings::wholeFieldLength(got);
    std::copy(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(whole), m_settings.begin());
    updateGUI();
}

void WaveGen::saveConfig(FILE* file) const
{
    if (file == nullptr)
        return;
    std::fwrite(m_settings.data(), 1, m_settings.size(), file);
}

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

void WaveGen::updateGUI()
{
    using namespace WaveGenSettings;
    m_summary->SetLabel(wxString::Format("Note %s, %u words, %s", getNote(m_settings[kNote]),
                                         unsigned(readU32(m_settings, kSampleWords)),
                                         rateText(readU32(m_settings, kSampleRate))));
}
