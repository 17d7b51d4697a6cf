/*
 * Builds a settings page of three boxed groups (DCO, volume modulation and envelope), each on a
 * panel of its own inside one outer panel, arranged side by side in a three-column grid. The
 * constructor makes the groups in that order, lays them out and only then binds every radio box
 * and slider to its handler. The destructor unbinds the same set through the same routine, so a
 * new control is wired in one place. stackGroups can later rearrange the grid into two columns and
 * fit the page again.
 */
#include "layout/dcosetpanel.h"

#include "layout/layoutparts.h"
#include "layout/sliderevents.h"

#include <wx/radiobox.h>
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
// For a vertical slider wxSL_INVERSE puts the minimum at the bottom, so a larger value sits
// higher.
constexpr long kSliderStyle = wxSL_VERTICAL | wxSL_INVERSE | wxSL_LABELS | wxSL_BOTH | wxSL_SELRANGE;
const wxString kWaveforms[] = {"Saw", "Triangle", "PWM", "Sine", "Noise"};
// Index of "Noise" in kWaveforms, which the modulation radio box starts on; it must follow any
// reordering of that list.
constexpr int kNoiseItem = 4;

// Takes minimum, maximum, value, unlike wxSlider's own value-first order; for example slider(p,
// -30, 30, 0) is a slider from -30 to 30 set at 0.
wxSlider* slider(wxWindow* parent, int minimum, int maximum, int value)
{
    return new wxSlider(parent, wxID_ANY, value, minimum, maximum, wxDefaultPosition, wxDefaultSize, kSliderStyle);
}

wxRadioBox* waveRadio(wxWindow* parent, int selected)
{
    // One column, so the five waveforms stack in five rows.
    auto* box = new wxRadioBox(parent, wxID_ANY, "Wave", wxDefaultPosition, wxDefaultSize, WXSIZEOF(kWaveforms),
                               kWaveforms, 1, wxRA_SPECIFY_COLS);
    // selected must be an index into kWaveforms, 0..4.
    box->SetSelection(selected);
    return box;
}

// A group: a static box around one grid, on a panel of its own.
wxStaticBoxSizer* groupBox(wxPanel* group, const wxString& caption, wxSizer* content)
{
    // The static box is made a child of the group panel, so it and the grid's controls share one
    // parent.
    auto* box = new wxStaticBoxSizer(new wxStaticBox(group, wxID_ANY, caption), wxVERTICAL);
    box->Add(content, 1, wxEXPAND, 0);
    return box;
}

} // namespace

DCOSetPanel::DCOSetPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style)
{
    wxFlexGridSizer* page = flexGrid(2);
    m_outerPanel = tabPanel(this);
    m_groups = flexGrid(3);
    m_groups->Add(createDcoGroup(), 1, wxEXPAND | wxALL, kBorder);
    m_groups->Add(createModulationGroup(), 1, wxEXPAND | wxALL, kBorder);
    m_groups->Add(createEnvelopeGroup(), 1, wxEXPAND | wxALL, kBorder);
    settle(m_outerPanel, m_groups);
    page->Add(m_outerPanel, 1, wxEXPAND | wxALL, kBorder);
    SetSizer(page);
    Layout();
    // Runs last: the handlers are bound only once every control exists.
    connectControls(true);
}

DCOSetPanel::~DCOSetPanel()
{
    connectControls(false);
}

bool DCOSetPanel::stackGroups()
{
    // Already two columns: nothing changes and false tells the caller no refit happened, so
    // repeated calls are harmless.
    if (m_groups->GetCols() == 2)
        return false;
    // With three groups in two columns, the envelope group moves to a second row.
    m_groups->SetCols(2);
    // The sizes measured for three columns no longer hold.
    for (wxWindow* window : {static_cast<wxWindow*>(m_outerPanel), static_cast<wxWindow*>(this)}) {
        window->SetMinSize(wxDefaultSize);
        window->InvalidateBestSize();
    }
    // Inner first: the page sizer measures the outer panel's new size when it fits this panel.
    m_groups->Fit(m_outerPanel);
    GetSizer()->Fit(this);
    return true;
}

wxPanel* DCOSetPanel::createDcoGroup()
{
    m_dcoPanel = tabPanel(m_outerPanel);
    m_waveRadio = waveRadio(m_dcoPanel, 0);
    m_sliderPanel = tabPanel(m_dcoPanel);
    m_volumeSlider = slider(m_sliderPanel, 0, 127, 0);
    m_transposeSlider = slider(m_sliderPanel, -30, 30, 0);
    m_tuneSlider = slider(m_sliderPanel, -50, 50, 0);
    m_subSlider = slider(m_sliderPanel, 0, 127, 0);
    m_volumeLabel = label(m_sliderPanel, "Volume");
    m_transposeLabel = label(m_sliderPanel, "Transpose");
    m_tuneLabel = label(m_sliderPanel, "Tune");
    m_subLabel = label(m_sliderPanel, "Sub");

    // Four columns: the first row takes the four sliders and the second the labels, so each label
    // lands under its slider.
    wxFlexGridSizer* sliders = flexGrid(4);
    for (wxSlider* control : {m_volumeSlider, m_transposeSlider, m_tuneSlider, m_subSlider})
        sliders->Add(control, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    sliders->Add(m_volumeLabel, 0, wxALIGN_RIGHT | wxALL, kBorder);
    sliders->Add(m_transposeLabel, 0, wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM, kBorder);
    sliders->Add(m_tuneLabel, 0, wxALIGN_RIGHT | wxALL, kBorder);
    sliders->Add(m_subLabel, 0, wxALIGN_RIGHT | wxALL, kBorder);
    settle(m_sliderPanel, sliders);

    wxFlexGridSizer* content = flexGrid(2);
    content->Add(m_waveRadio, 0, wxALL, kBorder);
    content->Add(m_sliderPanel, 1, wxEXPAND | wxLEFT | wxRIGHT, kBorder);
    settle(m_dcoPanel, groupBox(m_dcoPanel, "DCO", content));
    return m_dcoPanel;
}

wxPanel* DCOSetPanel::createModulationGroup()
{
    m_modulationPanel = tabPanel(m_outerPanel);
    m_modWaveRadio = waveRadio(m_modulationPanel, kNoiseItem);
    m_modulationSlider = slider(m_modulationPanel, 0, 127, 0);
    // The frequency slider's range starts at 5, so its initial value is 5, not 0.
    m_frequencySlider = slider(m_modulationPanel, 5, 10000, 5);
    m_modulationLabel = label(m_modulationPanel, "Modulation");
    m_frequencyLabel = label(m_modulationPanel, "Frequency");

    // Two columns: the sliders in the first row, their labels below them.
    wxFlexGridSizer* sliders = flexGrid(2);
    sliders->Add(m_modulationSlider, 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxTOP, kBorder);
    // An expanding cell fills its cell: no alignment of its own.
    sliders->Add(m_frequencySlider, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
    sliders->Add(m_modulationLabel, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxLEFT | wxRIGHT, kBorder);
    sliders->Add(m_frequencyLabel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, kBorder);

    wxFlexGridSizer* content = flexGrid(2);
    content->Add(m_modWaveRadio, 0, wxALL, kBorder);
    content->Add(sliders, 1, wxEXPAND, 0);
    settle(m_modulationPanel, groupBox(m_modulationPanel, "Volume modulation", content));
    return m_modulationPanel;
}

wxPanel* DCOSetPanel::createEnvelopeGroup()
{
    m_envelopePanel = tabPanel(m_outerPanel);
    m_attackSlider = slider(m_envelopePanel, 0, 127, 0);
    m_decaySlider = slider(m_envelopePanel, 0, 127, 0);
    // Unlike the other envelope sliders, Sustain spans 0..32767.
    m_sustainSlider = slider(m_envelopePanel, 0, 32767, 0);
    m_modSlider = slider(m_envelopePanel, 0, 127, 0);
    m_attackLabel = label(m_envelopePanel, "Attack");
    m_decayLabel = label(m_envelopePanel, "Decay");
    m_sustainLabel = label(m_envelopePanel, "Sustain");
    m_modLabel = label(m_envelopePanel, "Mod");

    wxFlexGridSizer* content = flexGrid(4);
    for (wxSlider* control : {m_attackSlider, m_decaySlider, m_sustainSlider, m_modSlider})
        content->Add(control, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    for (wxStaticText* text : {m_attackLabel, m_decayLabel, m_sustainLabel, m_modLabel})
        content->Add(text, 0, wxALIGN_RIGHT | wxALL, kBorder);
    settle(m_envelopePanel, groupBox(m_envelopePanel, "Envelope", content));
    return m_envelopePanel;
}

// connect true binds, false unbinds the same pairs of control and handler, so the destructor
// removes exactly what the constructor added.
void DCOSetPanel::connectControls(bool connect)
{
    using ScrollHandler = void (DCOSetPanel::*)(wxScrollEvent&);
    using CommandHandler = void (DCOSetPanel::*)(wxCommandEvent&);
    auto radio = [&](wxRadioBox* box, CommandHandler handler) {
        if (connect)
            box->Bind(wxEVT_RADIOBOX, handler, this);
        else
            box->Unbind(wxEVT_RADIOBOX, handler, this);
    };
    auto scroll = [&](wxSlider* control, ScrollHandler handler) {
        // Every scroll event type in kSliderScrollEvents goes to the one handler, so dragging,
        // paging and line steps are all reported.
        for (const auto& type : kSliderScrollEvents) {
            if (connect)
                control->Bind(type, handler, this);
            else
                control->Unbind(type, handler, this);
        }
    };
    radio(m_waveRadio, &DCOSetPanel::OnDCOChange);
    scroll(m_volumeSlider, &DCOSetPanel::OnLevelChange);
    scroll(m_transposeSlider, &DCOSetPanel::OnTranspose);
    scroll(m_tuneSlider, &DCOSetPanel::OnFine);
    scroll(m_subSlider, &DCOSetPanel::OnSubOSC);
    radio(m_modWaveRadio, &DCOSetPanel::OnVolWaveChange);
    scroll(m_modulationSlider, &DCOSetPanel::OnVolLevelChange);
    scroll(m_frequencySlider, &DCOSetPanel::OnVolFreqChange);
    // The four envelope sliders share OnADSRChange, which receives each one's events.
    for (wxSlider* control : {m_attackSlider, m_decaySlider, m_sustainSlider, m_modSlider})
        scroll(control, &DCOSetPanel::OnADSRChange);
}
