#include "map/mapparam.h"

#include "core/image/ziduz2000.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kButtonWidth = 40;
constexpr int kScaleUnity = 128; // a scaling byte of 128 leaves the sound's value as it is

// Map byte k scales sound byte k; shown as its signed distance from "unchanged".
int scaling(const MapRecord& record, std::size_t soundByte)
{
    return int(record[soundByte]) - kScaleUnity;
}
} // namespace

MyMapParam::MyMapParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_panel(panel), m_image(image), m_map_u8(map < kMaps ? map : 0)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    column->Add(createMapButtons());
    column->AddSpacer(10);
    m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(m_summary, 0, wxLEFT, 5);
    SetSizerAndFit(column);
    m_buttons[m_map_u8]->SetValue(true);
    updateGUI();
}

wxString MyMapParam::mapLabel(unsigned char map)
{
    return map < 9 ? wxString::Format("%d", map + 1) : wxString(wxUniChar('A' + (map - 9)));
}

wxSizer* MyMapParam::createMapButtons()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (unsigned i = 0; i < kMaps; ++i) {
        auto map = static_cast<unsigned char>(i);
        m_buttons[i] = new wxToggleButton(this, wxID_ANY, mapLabel(map), wxDefaultPosition, wxSize(kButtonWidth, -1));
        m_buttons[i]->Bind(wxEVT_TOGGLEBUTTON, [this, map](wxCommandEvent&) { OnSelectMap(map); });
        row->Add(m_buttons[i], 0, wxALL, 3);
    }
    return row;
}

void MyMapParam::updateGUI()
{
    if (m_image == nullptr)
        return;
    const MapRecord& record = m_image->m_map_ast[m_map_u8];
    bool reversed = (record[MapRecord::kFlagsByte] & MapRecord::kReverseFlag) != 0;
    m_summary->SetLabel(wxString::Format(
        "Map %s: scaling of amplifier attack %+d, decay %+d, release %+d, filter cutoff %+d; samples %s",
        mapLabel(m_map_u8), scaling(record, offsetof(SoundRecord, amp_attack_rate)),
        scaling(record, offsetof(SoundRecord, amp_decay_rate)), scaling(record, offsetof(SoundRecord, amp_release_rate)),
        scaling(record, offsetof(SoundRecord, filt_cutoff)), reversed ? "reversed" : "forward"));
}

void MyMapParam::activateMap(unsigned char map)
{
    if (map >= kMaps)
        return;
    m_map_u8 = map;
    updateGUI();
}

void MyMapParam::makeActive(unsigned char map)
{
    for (wxToggleButton* button : m_buttons)
        button->SetValue(false);
    if (map < kMaps)
        m_buttons[map]->SetValue(true);
    if (m_image != nullptr)
        m_image->sendSelectRequest();
}

void MyMapParam::OnSelectMap(unsigned char map)
{
    activateMap(map);
    makeActive(map);
}
