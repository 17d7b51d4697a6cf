#include "app/cfgdlg.h"

#include "app/myframe.h"
#include "core/audio.h"
#include "core/logger.h"
#include "core/midi.h"

#include <algorithm>
#include <iterator>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int kBoxWidth = 220;
constexpr int kChannelWidth = 50;
constexpr int kBorder = 5;
constexpr int kDefaultFontEntry = 2; // "8"
constexpr int kComWidth = 110;
constexpr int kSpeedWidth = 150; // room for "125000 baud (400%)"
constexpr int kLineWidth = 400;
constexpr int kComPorts = 9;
constexpr int kMinDivider = 4;
constexpr int kMaxDivider = 16;
// The burst interface's master clock, and plain MIDI's rate that the percentage compares with.
constexpr int kMasterClockBaud = 500000;
constexpr int kMidiBaud = 31250;
const wxColour kSpeedBackground(208, 208, 208);

const char* const kFontSizeTip = "Compensate GUI issues caused by custom DPI settings";
const char* const kBurstInterfaceTip = "Yes, there is a design to get to higher transmission speeds\n"
                                       "using a custom build hardware. Please check the website for options";
const char* const kBurstAlwaysTip =
    "If checked, Burst Mode will also be active in ONLINE Mode - This will lead to inconsistency when using the "
    "pass-through MIDI Interface of the Burst Interface!";
const char* const kComPortTip = "Enter the COM Port emulation setting here\n";
const char* const kDividerTip = "The masterclock operates at 500.000 baud";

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
    // The box only shows the interface read from the settings file; nothing offers a
    // way to switch here.
    m_useBurst->Disable();
    fillFromSettings();
    updateGUI();
    bindEvents();
}

int CfgDlg::fontSizeEntry(unsigned char size)
{
    for (int i = 0; i < int(std::size(kFontSizes)); ++i)
        if (kFontSizes[i] == size)
            return i;
    return kDefaultFontEntry;
}

wxStaticText* CfgDlg::addRow(wxFlexGridSizer* grid, const wxString& label, wxWindow* control, int labelWidth)
{
    auto* text = new wxStaticText(this, wxID_ANY, label);
    text->SetMinSize(wxSize(std::max(labelWidth, text->GetBestSize().x), -1));
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    return text;
}

void CfgDlg::buildLayout()
{
    auto newBox = [this](int width) {
        return new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
    };
    auto newLine = [this]() {
        auto* line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(kLineWidth, -1));
        line->SetMinSize(wxSize(kLineWidth, -1));
        line->SetMaxSize(wxSize(kLineWidth, -1));
        return line;
    };
    m_fontSize = newBox(kBoxWidth);
    m_audioDevice = newBox(kBoxWidth);
    m_inDevice = newBox(kBoxWidth);
    m_outDevice = newBox(kBoxWidth);
    m_channel = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kChannelWidth, -1),
                               wxSP_ARROW_KEYS, 1, 16, 1);
    m_useBurst = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    m_burstAlways = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    m_comPort = newBox(kComWidth);
    m_divider = new wxSlider(this, wxID_ANY, kMaxDivider, kMinDivider, kMaxDivider, wxDefaultPosition, wxDefaultSize,
                             wxSL_HORIZONTAL | wxSL_LABELS);
    m_speed = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    m_speed->SetMinSize(wxSize(kSpeedWidth, -1));
    m_speed->SetBackgroundColour(kSpeedBackground);

    auto* fontGrid = new wxFlexGridSizer(3);
    addRow(fontGrid, "Font Size", m_fontSize)->SetToolTip(kFontSizeTip);
    auto* audioGrid = new wxFlexGridSizer(3);
    addRow(audioGrid, "Audio Device", m_audioDevice);
    auto* midiGrid = new wxFlexGridSizer(2);
    addRow(midiGrid, "MIDI Input Device", m_inDevice);
    addRow(midiGrid, "MIDI Output Device", m_outDevice);
    addRow(midiGrid, "MIDI Channel", m_channel);
    auto* burstGrid = new wxFlexGridSizer(2);
    addRow(burstGrid, "Burst Interface", m_useBurst)->SetToolTip(kBurstInterfaceTip);
    addRow(burstGrid, "Online Mode Burst", m_burstAlways, -1)->SetToolTip(kBurstAlwaysTip);
    m_burstAlways->SetToolTip(kBurstAlwaysTip);
    addRow(burstGrid, "COM Port", m_comPort)->SetToolTip(kComPortTip);
    addRow(burstGrid, "Clock Divider", m_divider)->SetToolTip(kDividerTip);
    addRow(burstGrid, "Transmission Speed", m_speed);

    auto* column = new wxFlexGridSizer(1);
    column->Add(fontGrid);
    column->Add(newLine(), 0, wxALL, kBorder);
    column->Add(audioGrid);
    column->Add(newLine(), 0, wxALL, kBorder);
    column->Add(midiGrid);
    column->Add(newLine(), 0, wxALL, kBorder);
    column->Add(burstGrid);
    column->AddStretchSpacer();
    column->Add(newLine(), 0, wxALL, kBorder);
    SetSizerAndFit(column);
    CentreOnParent();
}

void CfgDlg::bindEvents()
{
    m_fontSize->Bind(wxEVT_COMBOBOX, &CfgDlg::OnFontSize, this);
    m_audioDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnAudioDevice, this);
    m_inDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnInDevice, this);
    m_outDevice->Bind(wxEVT_COMBOBOX, &CfgDlg::OnOutDevice, this);
    m_channel->Bind(wxEVT_SPINCTRL, &CfgDlg::OnChannel, this);
    m_useBurst->Bind(wxEVT_CHECKBOX, &CfgDlg::OnUseBurstHW, this);
    m_burstAlways->Bind(wxEVT_CHECKBOX, &CfgDlg::OnBurstAlways, this);
    m_comPort->Bind(wxEVT_COMBOBOX, &CfgDlg::OnBurstHWCOM, this);
    for (const wxEventTypeTag<wxScrollEvent>& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                             wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        m_divider->Bind(type, &CfgDlg::OnBurstSpeed, this);
}

void CfgDlg::fillFromSettings()
{
    // The lists are read once: ports and devices that appear later are offered after a
    // restart.
    for (const auto& [key, port] : m_midi->getInputDeviceList())
        m_inDevice->Append(wxString::FromUTF8(m_midi->getInputPortName(key)));
    for (const auto& [key, port] : m_midi->getOutputDeviceList())
        m_outDevice->Append(wxString::FromUTF8(m_midi->getOutputPortName(key)));
    // A divider outside the slider's range (a damaged file) shows at the nearest end; the
    // stored value stays until the slider is moved.
    m_divider->SetValue(std::clamp(int(m_midi->getBurstSpeed()), kMinDivider, kMaxDivider));
    m_useBurst->SetValue(!m_midi->useMIDI());
    for (int com = 1; com <= kComPorts; ++com)
        m_comPort->Append(wxString::Format("COM%d", com));
    // COM numbers start at 1: entry 0 is COM1, and 0 or a number past COM9 selects nothing.
    if (m_midi->getBurstHWCOM() >= 1)
        selectIfPresent(m_comPort, m_midi->getBurstHWCOM() - 1u);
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

wxString CfgDlg::speedText(unsigned char divider)
{
    if (divider == 0)
        return wxEmptyString;
    int baud = kMasterClockBaud / divider;
    int percent = static_cast<int>(static_cast<float>(baud) / kMidiBaud * 100);
    return wxString::Format("%d baud (%d%%)", baud, percent);
}

void CfgDlg::updateGUI()
{
    bool burst = m_useBurst->GetValue();
    m_inDevice->Enable(!burst);
    m_outDevice->Enable(!burst);
    m_comPort->Enable(burst);
    m_divider->Enable(burst);
    m_burstAlways->Enable(burst);
    m_speed->SetValue(speedText(m_midi->getBurstSpeed()));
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

void CfgDlg::OnUseBurstHW(wxCommandEvent&)
{
    bool burst = m_useBurst->GetValue();
    m_midi->setUseMIDI(!burst);
    if (m_frame != nullptr && m_frame->getLogger() != nullptr)
        m_frame->getLogger()->log(burst ? "Use burst HW" : "Use MIDI");
    updateGUI();
}

void CfgDlg::OnBurstAlways(wxCommandEvent&)
{
    m_midi->alwaysBurst(m_burstAlways->GetValue());
    updateGUI();
}

void CfgDlg::OnBurstHWCOM(wxCommandEvent&)
{
    int entry = m_comPort->GetSelection();
    if (entry >= 0 && entry < kComPorts)
        m_midi->setBurstHWCOM(static_cast<unsigned char>(entry + 1));
}

void CfgDlg::OnBurstSpeed(wxScrollEvent&)
{
    m_midi->setBurstSpeed(static_cast<unsigned char>(m_divider->GetValue()));
    updateGUI();
}
