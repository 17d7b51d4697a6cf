#include "preset/presetparam.h"

#include "app/mypanel.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"

#include <iterator>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kButtonWidth = 40;

const char* const kKeyboardModes[] = {"Merge",  "Split", "Right only", "Left only", "Layer", "Positional Crossfade",
                                      "Velocity Switch", "Velocity Crossfade", "Mod Wheel Crossfade"};

// A preset names a map by its place in one of the two halves of eight maps; values the
// program never writes are shown as numbers.
wxString mapName(unsigned char map, unsigned char half)
{
    if (map < 8 && half < 2)
        return MyMapParam::mapLabel(static_cast<unsigned char>(half * 8 + map));
    return wxString::Format("(%u/%u)", unsigned(map), unsigned(half));
}

wxString keyboardModeName(unsigned char mode)
{
    return mode < std::size(kKeyboardModes) ? wxString(kKeyboardModes[mode]) : wxString::Format("(%u)", unsigned(mode));
}
} // namespace

MyPresetParam::MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_panel(panel), m_image(image), m_preset_u8(preset < kPresets ? preset : 0)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    column->Add(createPresetButtons());
    column->AddSpacer(10);
    m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(m_summary, 0, wxLEFT, 5);
    SetSizerAndFit(column);
    pressOnly(m_preset_u8);
    updateGUI();
}

wxSizer* MyPresetParam::createPresetButtons()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (unsigned i = 0; i < kPresets; ++i) {
        auto preset = static_cast<unsigned char>(i);
        m_buttons[i] = new wxToggleButton(this, wxID_ANY, wxString::Format("%u", i + 1), wxDefaultPosition,
                                          wxSize(kButtonWidth, -1));
        m_buttons[i]->Bind(wxEVT_TOGGLEBUTTON, [this, preset](wxCommandEvent&) { OnSelectPreset(preset); });
        row->Add(m_buttons[i], 0, wxALL, 3);
    }
    return row;
}

void MyPresetParam::updateGUI()
{
    if (m_image == nullptr)
        return;
    const PresetRecord& record = m_image->m_preset_ast[m_preset_u8];
    m_summary->SetLabel(wxString::Format("Preset %u: left map %s, right map %s, keyboard mode %s, split point %u",
                                         unsigned(m_preset_u8) + 1, mapName(record.left_map, record.left_map_half),
                                         mapName(record.right_map, record.right_map_half),
                                         keyboardModeName(record.keyboard_mode), unsigned(record.split_point)));
}

void MyPresetParam::activatePreset(unsigned char preset)
{
    if (preset >= kPresets)
        return;
    m_preset_u8 = preset;
    pressOnly(preset);
    updateGUI();
}

void MyPresetParam::pressOnly(unsigned char preset)
{
    for (unsigned i = 0; i < kPresets; ++i)
        m_buttons[i]->SetValue(i == preset);
}

void MyPresetParam::OnSelectPreset(unsigned char preset)
{
    if (m_panel != nullptr)
        m_panel->activatePreset(preset);
    else
        activatePreset(preset);
}
