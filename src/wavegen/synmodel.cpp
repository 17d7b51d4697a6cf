/*
 * The model page splits its controls two ways. The model, FM algorithm and FM feedback are written
 * into the engine's globals and rendered at once. The rate, length mode and fixed length go to the
 * generator, whose setters do the render. setSampleRate and setLengthMode only select items, so
 * loading settings can restore the controls without a render for each value.
 */
#include "wavegen/synmodel.h"

#include "synth/dco.h"
#include "wavegen/pagecontrols.h"
#include "wavegen/wavegen.h"

#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>

namespace {
const wxSize kPageSize(810, 194);
// Index 2 is the 41667 Hz rate, SYNENG_DEFAULT_RATE, which the generator sets on construction.
constexpr int kRate41667 = 2;
// The item order follows length_mode_te, so a combo index is the length mode itself.
const wxString kLengthModes[] = {"fixed length", "DCO1 interval", "DCO2 interval", "DCO3 interval", "DCO4 interval"};
} // namespace

SynModel::SynModel(wxWindow* parent, WaveGen* generator)
    : SynthModel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_generator(generator)
{
    // The layout gives the three sliders a sunken border; the page takes it off again.
    for (wxSlider* slider : {m_fmAlgorithmSlider, m_fmFeedbackSlider, m_sampleLengthSlider})
        slider->ToggleWindowStyle(wxSUNKEN_BORDER);
    PageControls::select(m_modelRadio, DCO_synmode_e);
    m_sampleRateRadio->SetSelection(kRate41667);
    m_lengthModeCombo->Append(WXSIZEOF(kLengthModes), kLengthModes);
    m_lengthModeCombo->SetSelection(WaveRenderer::LENGTH_FIXED);
    // Wide enough for its longest item.
    m_lengthModeCombo->SetInitialSize();
    PageControls::growToContents(this, kPageSize);
}

void SynModel::updateGUI()
{
    PageControls::select(m_modelRadio, DCO_synmode_e);
    PageControls::show(m_fmAlgorithmSlider, DCO_fm_algorithm_u8);
    PageControls::show(m_fmFeedbackSlider, DCO_fm_feedback_u8);
    // The generator's length may exceed int range; show caps it and holds it to the slider's
    // range.
    PageControls::show(m_sampleLengthSlider, m_generator->getSampleWords());
}

void SynModel::setSampleRate(uint32_t rateIndex)
{
    PageControls::select(m_sampleRateRadio, rateIndex);
}

uint32_t SynModel::getSampleRate() const
{
    return static_cast<uint32_t>(m_sampleRateRadio->GetSelection());
}

void SynModel::setLengthMode(uint32_t mode)
{
    // With no item selected, getLengthMode reads wxNOT_FOUND as 0xFFFFFFFF, which the renderer
    // treats like fixed length; enableLength still disables the slider for any non-zero mode.
    if (mode < m_lengthModeCombo->GetCount())
        m_lengthModeCombo->SetSelection(static_cast<int>(mode));
    else
        m_lengthModeCombo->SetSelection(wxNOT_FOUND);
    enableLength(mode);
}

uint32_t SynModel::getLengthMode() const
{
    return static_cast<uint32_t>(m_lengthModeCombo->GetSelection());
}

void SynModel::enableLength(uint32_t mode)
{
    m_sampleLengthSlider->Enable(mode == WaveRenderer::LENGTH_FIXED);
}

void SynModel::OnModelChange(wxCommandEvent&)
{
    DCO_synmode_e = static_cast<DCO_synmode_t>(m_modelRadio->GetSelection());
    m_generator->renderWaveMemory();
}

void SynModel::OnFMAlgChange(wxScrollEvent&)
{
    DCO_fm_algorithm_u8 = static_cast<uint8_t>(m_fmAlgorithmSlider->GetValue());
    m_generator->renderWaveMemory();
}

void SynModel::OnFMFeedbackChange(wxScrollEvent&)
{
    DCO_fm_feedback_u8 = static_cast<uint8_t>(m_fmFeedbackSlider->GetValue());
    m_generator->renderWaveMemory();
}

void SynModel::OnDestSampleRate(wxCommandEvent&)
{
    // The generator stores the index, sets the engine rate and LFO periods from it, and renders
    // through setNote.
    m_generator->setSampleRate(static_cast<uint32_t>(m_sampleRateRadio->GetSelection()));
}

void SynModel::OnLengthMode(wxCommandEvent&)
{
    const int mode = m_lengthModeCombo->GetSelection();
    if (mode == wxNOT_FOUND)
        return;
    // setLengthMode renders at once; for fixed length, setSampleWords then renders a second time
    // with the slider's length.
    m_generator->setLengthMode(static_cast<uint32_t>(mode));
    // Fixed length takes the length the slider shows, not the count an interval mode left.
    if (mode == WaveRenderer::LENGTH_FIXED)
        m_generator->setSampleWords(static_cast<uint32_t>(m_sampleLengthSlider->GetValue()));
    // The selection read again: only "fixed length" lets the slider set the length.
    enableLength(static_cast<uint32_t>(m_lengthModeCombo->GetSelection()));
}

void SynModel::OnLength(wxScrollEvent&)
{
    m_generator->setSampleWords(static_cast<uint32_t>(m_sampleLengthSlider->GetValue()));
}
