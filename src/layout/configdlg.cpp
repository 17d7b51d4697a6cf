#include "layout/configdlg.h"

#include "controls/centrewhenshown.h"
#include "controls/label.h"
#include "controls/pagefont.h"

#include "layout/sliderevents.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int kBoxWidth = 220;
constexpr int kBorder = 5;
constexpr int kComWidth = 110;
constexpr int kSpeedWidth = 110;
// The longest speed text the field shows (the fastest divider, 4), with room for one more
// digit on either side: GTK reports the padding around an entry's text fully only once
// the entry is shown, and measured before that the closing parenthesis would be cut.
const char* const kWidestSpeedText = "0125000 baud (400%)0";
constexpr int kLineWidth = 400;
const wxColour kSpeedBackground(208, 208, 208);

const char* const kFontSizeTip = "Compensate GUI issues caused by custom DPI settings";
const char* const kBurstInterfaceTip = "Yes, there is a design to get to higher transmission speeds\n"
                                       "using a custom build hardware. Please check the website for options";
const char* const kBurstAlwaysTip =
    "If checked, Burst Mode will also be active in ONLINE Mode - This will lead to inconsistency when using the "
    "pass-through MIDI Interface of the Burst Interface!";
const char* const kComPortTip = "Enter the COM Port emulation setting here\n";
const char* const kDividerTip = "The masterclock operates at 500.000 baud";

} // namespace

ConfigDlg::ConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::FitContents);
    createControls();
    arrange();
    connectEvents();
}

ConfigDlg::~ConfigDlg()
{
    disconnectEvents();
}

void ConfigDlg::OnChannel(wxSpinEvent& event)
{
    event.Skip();
}

void ConfigDlg::OnBurstSpeed(wxScrollEvent& event)
{
    event.Skip();
}

void ConfigDlg::createControls()
{
    auto newBox = [this](int width) {
        return new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
    };
    m_fontSize = newBox(kBoxWidth);
    m_audioDevice = newBox(kBoxWidth);
    m_inDevice = newBox(kBoxWidth);
    m_outDevice = newBox(kBoxWidth);
    // GTK draws the −/+ buttons only beside room for the digits: the control takes the
    // width GTK asks for (a fixed 50 pixels showed no buttons at all).
    m_channel = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                               16, 1);
    m_useBurst = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    m_burstAlways = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    m_burstAlways->SetToolTip(kBurstAlwaysTip);
    m_comPort = newBox(kComWidth);
    m_divider = new wxSlider(this, wxID_ANY, kMaxDivider, kMinDivider, kMaxDivider, wxDefaultPosition, wxDefaultSize,
                             wxSL_HORIZONTAL | wxSL_LABELS);
    m_speed = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    // Wide enough for the longest text with the field's padding, so no character is cut.
    const wxSize widest = m_speed->GetSizeFromTextSize(m_speed->GetTextExtent(kWidestSpeedText));
    m_speed->SetMinSize(wxSize(std::max(kSpeedWidth, widest.x), -1));
    m_speed->SetBackgroundColour(kSpeedBackground);
}

wxStaticText* ConfigDlg::addRow(wxFlexGridSizer* grid, const wxString& label, wxWindow* control, int labelWidth)
{
    auto* text = Label::create(this, label);
    // Measured with the dialog's font: GTK's own measure uses its default font until the
    // dialog is first drawn. GTK rounds the text's extent up to the next pixel.
    text->SetMinSize(wxSize(std::max(labelWidth, text->GetTextExtent(label).x + 1), -1));
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    return text;
}

void ConfigDlg::arrange()
{
    auto newLine = [this]() {
        auto* line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(kLineWidth, -1));
        line->SetMinSize(wxSize(kLineWidth, -1));
        line->SetMaxSize(wxSize(kLineWidth, -1));
        return line;
    };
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
    centreWhenShown(*this);
}

// Bound to the virtual handlers, so the subclass's overrides receive the events.
void ConfigDlg::connectEvents()
{
    m_fontSize->Bind(wxEVT_COMBOBOX, &ConfigDlg::OnFontSize, this);
    m_audioDevice->Bind(wxEVT_COMBOBOX, &ConfigDlg::OnAudioDevice, this);
    m_inDevice->Bind(wxEVT_COMBOBOX, &ConfigDlg::OnInDevice, this);
    m_outDevice->Bind(wxEVT_COMBOBOX, &ConfigDlg::OnOutDevice, this);
    m_channel->Bind(wxEVT_SPINCTRL, &ConfigDlg::OnChannel, this);
    m_useBurst->Bind(wxEVT_CHECKBOX, &ConfigDlg::OnUseBurstHW, this);
    m_burstAlways->Bind(wxEVT_CHECKBOX, &ConfigDlg::OnBurstAlways, this);
    m_comPort->Bind(wxEVT_COMBOBOX, &ConfigDlg::OnBurstHWCOM, this);
    for (const auto& type : kSliderScrollEvents)
        m_divider->Bind(type, &ConfigDlg::OnBurstSpeed, this);
}

void ConfigDlg::disconnectEvents()
{
    m_fontSize->Unbind(wxEVT_COMBOBOX, &ConfigDlg::OnFontSize, this);
    m_audioDevice->Unbind(wxEVT_COMBOBOX, &ConfigDlg::OnAudioDevice, this);
    m_inDevice->Unbind(wxEVT_COMBOBOX, &ConfigDlg::OnInDevice, this);
    m_outDevice->Unbind(wxEVT_COMBOBOX, &ConfigDlg::OnOutDevice, this);
    m_channel->Unbind(wxEVT_SPINCTRL, &ConfigDlg::OnChannel, this);
    m_useBurst->Unbind(wxEVT_CHECKBOX, &ConfigDlg::OnUseBurstHW, this);
    m_burstAlways->Unbind(wxEVT_CHECKBOX, &ConfigDlg::OnBurstAlways, this);
    m_comPort->Unbind(wxEVT_COMBOBOX, &ConfigDlg::OnBurstHWCOM, this);
    for (const auto& type : kSliderScrollEvents)
        m_divider->Unbind(type, &ConfigDlg::OnBurstSpeed, this);
}
