#include "app/cfgdlg.h"

#include "app/myframe.h"
#include "core/audio.h"
#include "core/midi.h"

#include <iterator>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {
constexpr int kBoxWidth = 220;
constexpr int kLabelWidth = 100;
constexpr int kChannelWidth = 50;
constexpr int kBorder = 5;
constexpr int kDefaultFontEntry = 2; // "8"

// Selects entry `index` when the list has it; a stored index beyond the list (fewer
// ports than when it was stored, or a damaged file) leaves nothing selected.
void selectIfPresent(wxComboBox* box, unsigned index)
{
    if (index < box->GetCount())
        box->SetSelection(static_cast<int>(index));
}
} // namespace

CfgDlg::CfgDlg(wxWindow* parent, wxWindowID id, MIDI* midi, Ziduz2000* image, Audio* audio, MyFrame* frame,
               const wxPoint& position)
    : wxDialog(parent, id, "Configuration", position, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_midi(midi), m_image(image), m_audio(audio), m_frame(frame)
{
    buildLayout();
    fillFromSettings();
    updateGUI();
}

int CfgDlg::fontSizeEntry(unsigned char size)
{
    for (int i = 0; i < int(std::size(kFontSizes)); ++i)
        if (kFontSizes[i] == size)
            return i;
    return kDefaultFontEntry;
}

void CfgDlg::buildLayout()
{
    auto* grid = new wxFlexGridSizer(2);
    auto addRow = [this, grid](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(kLabelWidth, -1)), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        grid->Add(control, 0, wxALL, kBorder);
    };
    auto newBox = [this]() { return new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kBoxWidth, -1)); };
    m_fontSize = newBox();
    m_audioDevice = newBox();
    m_inDevice = newBox();
    m_outDevice = newBox();
    m_channel = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kChannelWidth, -1),
                               wxSP_ARROW_KEYS, 1, 16, 1);
    addRow("Font Size", m_fontSize);
    addRow("Audio Device", m_audioDevice);
    addRow("MIDI Input Device", m_inDevice);
    addRow("MIDI Output Device", m_outDevice);
    addRow("MIDI Channel", m_channel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid);
    column->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, kBorder);
    SetSizerAndFit(column);
    CentreOnParent();

    m_fontSize->Bind(wxEVT_COMBOBOX, &CfgDlg::OnFontSize, this);
    m_audioDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnAudioDevice, this);
    m_inDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnInDevice, this);
    m_outDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnOutDevice, this);
    m_channel->Bind(wxEVT_SPINCTRL, &CfgDlg::OnChannel, this);
}

void CfgDlg::fillFromSettings()
{
    // The lists are read once: ports and devices that appear later are offered after a
    // restart.
    for (const auto& [key, port] : m_midi->getInputDeviceList())
        m_inDevice->Append(wxString::FromUTF8(m_midi->getInputPortName(key)));
    for (const auto& [key, port] : m_midi->getOutputDeviceList())
        m_outDevice->Append(wxString::FromUTF8(m_midi->getOutputPortName(key)));
    selectIfPresent(m_inDevice, m_midi->getInDeviceID());
    selectIfPresent(m_outDevice, m_midi->getOutDeviceID());
    m_channel->SetValue(m_midi->getChannel());
    for (const auto& [position, device] : m_audio->getAudioDevicesList())
        m_audioDevice->Append(wxString::FromUTF8(m_audio->getAudioDeviceName(device)));
    selectIfPresent(m_audioDevice, m_audio->getAudioDeviceID());
    for (unsigned char size : kFontSizes)
        m_fontSize->Append(wxString::Format("%u", unsigned(size)));
    m_fontSize->SetSelection(fontSizeEntry(m_frame != nullptr ? m_frame->getFontSize() : 8));
}

void CfgDlg::updateGUI()
{
    bool plainMidi = m_midi->useMIDI();
    m_inDevice->Enable(plainMidi);
    m_outDevice->Enable(plainMidi);
}

void CfgDlg::OnFontSize(wxCommandEvent&)
{
    int entry = m_fontSize->GetSelection();
    if (entry >= 0 && entry < int(std::size(kFontSizes)) && m_frame != nullptr)
        m_frame->setFontSize(kFontSizes[entry]);
    wxMessageBox("Please restart application to make settings active", "Remark", wxOK | wxCENTRE, this);
}

void CfgDlg::OnAudioDevice(wxCommandEvent&)
{
    int entry = m_audioDevice->GetSelection();
    if (entry >= 0)
        m_audio->setAudioDeviceID(static_cast<uint32_t>(entry));
}

void CfgDlg::OnInDevice(wxCommandEvent&)
{
    int entry = m_inDevice->GetSelection();
    if (entry >= 0)
        m_midi->setInDeviceID(static_cast<unsigned char>(entry));
}

void CfgDlg::OnOutDevice(wxCommandEvent&)
{
    int entry = m_outDevice->GetSelection();
    if (entry >= 0)
        m_midi->setOutDeviceID(static_cast<unsigned char>(entry));
}

void CfgDlg::OnChannel(wxSpinEvent&)
{
    m_midi->setChannel(static_cast<unsigned char>(m_channel->GetValue()));
}
