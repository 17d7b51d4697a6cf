#include "preset/presetparam.h"

#include "preset/presetpanelimpl.h"

#include <wx/sizer.h>

MyPresetParam::MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_panel(panel),
      m_image(image), m_preset_u8(preset < kPresets ? preset : 0)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_page = new PresetPanelImpl(this, panel, image, m_preset_u8, this);
    column->Add(m_page, 0, 0, 0);
    // Fitted to the page: a smaller panel would squeeze its controls below what GTK draws.
    SetSizerAndFit(column);
    updateGUI();
}

void MyPresetParam::updateGUI()
{
    m_page->displaySettings();
    m_page->updateGUI();
}

void MyPresetParam::activatePreset(unsigned char preset)
{
    if (preset >= kPresets)
        return;
    m_preset_u8 = preset;
    m_page->activatePreset(preset);
    updateGUI();
}

wxToggleButton* MyPresetParam::getPresetButton(unsigned index) const
{
    return m_page->m_presetButton[index];
}

void MyPresetParam::OnLoad(wxCommandEvent&) {}

void MyPresetParam::OnSave(wxCommandEvent&) {}

void MyPresetParam::OnCopy(wxCommandEvent&) {}
