/*
 * Builds a page holding one tab panel with two boxed groups side by side and a fixed gap between
 * them. The algorithm group has a model radio box and an inner panel with the FM algorithm and
 * feedback sliders. The output group has a sample-rate radio box, a length-mode combo box and a
 * sample-length slider. Each control created here gets the page's plain font. connectControls
 * binds each control to its handler in the constructor and unbinds it in the destructor; the
 * sliders receive every event type in kSliderScrollEvents.
 */
#include "layout/synthmodel.h"

#include "layout/layoutparts.h"
#include "layout/sliderevents.h"

#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

using LayoutParts::flexGrid;
using LayoutParts::label;
using LayoutParts::settle;
using LayoutParts::tabPanel;

constexpr int kBorder = 5;
// A fixed-width spacer placed between the two groups in the content grid.
const wxSize kGroupGap(30, 0);
constexpr int kSampleLengthMinWidth = 200;
// The sample-length slider's range; it also starts at the shortest value.
constexpr int kShortestSample = 1023;
constexpr int kLongestSample = 262144;
constexpr long kSliderStyle = wxSL_HORIZONTAL | wxSL_LABELS | wxSUNKEN_BORDER;
const wxString kModels[] = {"12 Ring mod", "1234 Ring mod", "12 XOR", "1234 XOR", "Additive", "FM"};
const wxString kRates[] = {"15.625 kHz", "31.250 kHz", "41.667 kHz"};

// Lays the items out in a single column and selects the first one.
wxRadioBox* radio(wxWindow* parent, const wxString& caption, const wxString* items, int count)
{
    auto* box = new wxRadioBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, count, items, 1,
                               wxRA_SPECIFY_COLS);
    box->SetSelection(0);
    return box;
}

// The plain form of the font `window` inherits, at the program's font size.
wxFont plainFont(const wxWindow* window)
{
    // Only the point size is kept; the default family, normal style and weight, and an empty face
    // name replace everything else.
    return wxFont(window->GetFont().GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                  false, wxEmptyString);
}

} // namespace

SynthModel::SynthModel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style)
{
    // A one-column grid holding the content panel with kBorder on every side.
    wxFlexGridSizer* page = flexGrid(1);
    m_contentPanel = tabPanel(this);
    m_contentPanel->SetFont(plainFont(this));
    // Three columns: the algorithm group, the gap, then the output group.
    wxFlexGridSizer* content = flexGrid(3);
    content->Add(createAlgorithmGroup(), 1, wxEXPAND, 0);
    content->Add(kGroupGap.x, kGroupGap.y, 1, wxEXPAND, 0);
    content->Add(createOutputGroup(), 1, wxEXPAND, 0);
    settle(m_contentPanel, content);
    page->Add(m_contentPanel, 1, wxEXPAND | wxALL, kBorder);
    SetSizer(page);
    Layout();
    connectControls(true);
}

SynthModel::~SynthModel()
{
    connectControls(false);
}

wxSizer* SynthModel::createAlgorithmGroup()
{
    auto* box = new wxStaticBoxSizer(new wxStaticBox(m_contentPanel, wxID_ANY, "Algorithm"), wxVERTICAL);
    m_modelRadio = radio(m_contentPanel, "Model", kModels, WXSIZEOF(kModels));
    m_modelRadio->SetFont(plainFont(this));
    m_fmPanel = tabPanel(m_contentPanel);
    m_fmPanel->SetFont(plainFont(this));
    m_fmAlgorithmLabel = label(m_fmPanel, "FM Algorithm");
    // The FM algorithm runs from 0 to 13 and starts at 0.
    m_fmAlgorithmSlider = new wxSlider(m_fmPanel, wxID_ANY, 0, 0, 13, wxDefaultPosition, wxDefaultSize, kSliderStyle);
    m_fmFeedbackLabel = label(m_fmPanel, "FM Feedback");
    // FM feedback runs from 0 to 127 and starts at 0.
    m_fmFeedbackSlider = new wxSlider(m_fmPanel, wxID_ANY, 0, 0, 127, wxDefaultPosition, wxDefaultSize, kSliderStyle);
    wxFlexGridSizer* fm = flexGrid(2);
    fm->Add(m_fmAlgorithmLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    fm->Add(m_fmAlgorithmSlider, 0, wxALL, kBorder);
    fm->Add(m_fmFeedbackLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    fm->Add(m_fmFeedbackSlider, 0, wxALL, kBorder);
    settle(m_fmPanel, fm);

    // Three columns but only two items, so the radio box and FM panel share one row.
    wxFlexGridSizer* cells = flexGrid(3);
    cells->Add(m_modelRadio, 0, wxALL, kBorder);
    cells->Add(m_fmPanel, 1, wxEXPAND | wxALL, kBorder);
    box->Add(cells, 1, wxEXPAND, 0);
    return box;
}

wxSizer* SynthModel::createOutputGroup()
{
    auto* box = new wxStaticBoxSizer(new wxStaticBox(m_contentPanel, wxID_ANY, "Output"), wxVERTICAL);
    m_sampleRateRadio = radio(m_contentPanel, "Sample rate", kRates, WXSIZEOF(kRates));
    m_sampleRateRadio->SetFont(plainFont(this));
    m_lengthModeLabel = label(m_contentPanel, "Length mode");
    m_lengthModeLabel->SetFont(plainFont(this));
    // Created with no items, so the combo box is empty until something fills it.
    m_lengthModeCombo = new wxComboBox(m_contentPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       0, nullptr, 0);
    m_lengthModeCombo->SetFont(plainFont(this));
    m_sampleLengthLabel = label(m_contentPanel, "Sample length");
    m_sampleLengthLabel->SetFont(plainFont(this));
    m_sampleLengthSlider = new wxSlider(m_contentPanel, wxID_ANY, kShortestSample, kShortestSample, kLongestSample,
                                        wxDefaultPosition, wxDefaultSize, kSliderStyle);
    // A floor width so the slider keeps a usable track across its long range.
    m_sampleLengthSlider->SetMinSize(wxSize(kSampleLengthMinWidth, -1));
    m_sampleLengthSlider->SetFont(plainFont(this));

    wxFlexGridSizer* length = flexGrid(2);
    length->Add(m_lengthModeLabel, 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    length->Add(m_lengthModeCombo, 0, wxALL, kBorder);
    // Unlike its neighbours, this label has no bottom border.
    length->Add(m_sampleLengthLabel, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);
    length->Add(m_sampleLengthSlider, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

    wxFlexGridSizer* cells = flexGrid(2);
    cells->Add(m_sampleRateRadio, 0, wxEXPAND | wxALL, kBorder);
    cells->Add(length, 1, wxEXPAND | wxTOP, kBorder);
    box->Add(cells, 1, wxEXPAND, 0);
    return box;
}

void SynthModel::connectControls(bool connect)
{
    using ScrollHandler = void (SynthModel::*)(wxScrollEvent&);
    using CommandHandler = void (SynthModel::*)(wxCommandEvent&);
    // The raw event type is wrapped in a command-event tag so one lambda serves the radio boxes
    // and the combo box.
    auto command = [&](wxWindow* control, wxEventType type, CommandHandler handler) {
        if (connect)
            control->Bind(wxEventTypeTag<wxCommandEvent>(type), handler, this);
        else
            control->Unbind(wxEventTypeTag<wxCommandEvent>(type), handler, this);
    };
    // Every scroll type in kSliderScrollEvents is bound to the same handler, so one drag can call
    // it several times.
    auto scroll = [&](wxSlider* control, ScrollHandler handler) {
        for (const auto& type : kSliderScrollEvents) {
            if (connect)
                control->Bind(type, handler, this);
            else
                control->Unbind(type, handler, this);
        }
    };
    // Each control must already exist, so this runs only after both create* calls in the
    // constructor.
    command(m_modelRadio, wxEVT_RADIOBOX, &SynthModel::OnModelChange);
    scroll(m_fmAlgorithmSlider, &SynthModel::OnFMAlgChange);
    scroll(m_fmFeedbackSlider, &SynthModel::OnFMFeedbackChange);
    command(m_sampleRateRadio, wxEVT_RADIOBOX, &SynthModel::OnDestSampleRate);
    command(m_lengthModeCombo, wxEVT_COMBOBOX, &SynthModel::OnLengthMode);
    scroll(m_sampleLengthSlider, &SynthModel::OnLength);
}
