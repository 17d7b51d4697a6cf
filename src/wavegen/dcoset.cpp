/*
 * One oscillator's page, tied to the engine's records at index m_dco: tuning lives in
 * SYNENG_dco_set_as, waveform, levels and sub level in DCO_dco_set_as, the volume LFO in
 * DCO_volmod_set_as and the output envelope in DADSR_dcoout_data_as. updateGUI copies those
 * records into the controls through PageControls, which holds each value to what its control can
 * show. Each handler writes its fields and calls the generator's renderWaveMemory, so every change
 * renders the whole sample again.
 */
#include "wavegen/dcoset.h"

#include "synth/dadsr.h"
#include "synth/dco.h"
#include "wavegen/pagecontrols.h"
#include "synth/synthengine.h"
#include "wavegen/wavegen.h"

#include <wx/radiobox.h>
#include <wx/slider.h>

namespace {
const wxSize kPageSize(847, 210);
} // namespace

DCOSet::DCOSet(wxWindow* parent, int dco, WaveGen* generator)
    : DCOSetPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_dco(dco), m_generator(generator)
{
    // The page is sized before the radio selections are made; select skips a stored waveform that
    // the radio box has no item for.
    PageControls::growToContents(this, kPageSize);
    PageControls::select(m_waveRadio, DCO_dco_set_as[m_dco].waveform_e);
    PageControls::select(m_modWaveRadio, DCO_volmod_set_as[m_dco].waveform_e);
}

void DCOSet::updateGUI()
{
    using PageControls::show;
    const DCO_set_t& oscillator = DCO_dco_set_as[m_dco];
    const DCO_set_t& lfo = DCO_volmod_set_as[m_dco];
    const SYNENG_dco_set_t& tuning = SYNENG_dco_set_as[m_dco];
    const DADSR_data_t& envelope = DADSR_dcoout_data_as[m_dco];
    show(m_subSlider, oscillator.sub_level_u8);
    PageControls::select(m_waveRadio, oscillator.waveform_e);
    PageControls::select(m_modWaveRadio, lfo.waveform_e);
    // Shown in millihertz, the unit OnVolFreqChange writes back.
    show(m_frequencySlider, lfo.freq_mHz_u32);
    show(m_modulationSlider, lfo.level_u8);
    show(m_volumeSlider, oscillator.level_u8);
    show(m_transposeSlider, tuning.transpose_i8);
    show(m_tuneSlider, tuning.fine_i8);
    show(m_attackSlider, envelope.attack_u64);
    show(m_decaySlider, envelope.decay_u64);
    show(m_sustainSlider, envelope.sustain_u16);
    show(m_modSlider, envelope.amount_u8);
}

void DCOSet::render()
{
    m_generator->renderWaveMemory();
}

void DCOSet::OnDCOChange(wxCommandEvent&)
{
    // The radio item index is taken as the waveform value, so the item order must follow
    // DCO_waveform_t; the same holds for the LFO's radio box.
    DCO_dco_set_as[m_dco].waveform_e = static_cast<DCO_waveform_t>(m_waveRadio->GetSelection());
    render();
}

void DCOSet::OnLevelChange(wxScrollEvent&)
{
    DCO_dco_set_as[m_dco].level_u8 = static_cast<uint8_t>(m_volumeSlider->GetValue());
    render();
}

void DCOSet::OnTranspose(wxScrollEvent&)
{
    // Transpose and fine tune are read only at key-on, which the render performs, so no runtime
    // record needs updating here.
    SYNENG_dco_set_as[m_dco].transpose_i8 = static_cast<int8_t>(m_transposeSlider->GetValue());
    render();
}

void DCOSet::OnFine(wxScrollEvent&)
{
    SYNENG_dco_set_as[m_dco].fine_i8 = static_cast<int8_t>(m_tuneSlider->GetValue());
    render();
}

void DCOSet::OnSubOSC(wxScrollEvent&)
{
    DCO_dco_set_as[m_dco].sub_level_u8 = static_cast<uint8_t>(m_subSlider->GetValue());
    render();
}

void DCOSet::OnVolWaveChange(wxCommandEvent&)
{
    DCO_volmod_set_as[m_dco].waveform_e = static_cast<DCO_waveform_t>(m_modWaveRadio->GetSelection());
    render();
}

void DCOSet::OnVolLevelChange(wxScrollEvent&)
{
    DCO_volmod_set_as[m_dco].level_u8 = static_cast<uint8_t>(m_modulationSlider->GetValue());
    render();
}

void DCOSet::OnVolFreqChange(wxScrollEvent&)
{
    // Through the frequency rule, so the LFO's next period follows at the current rate;
    // the LFO and its oscillator start their cycles afresh.
    DCO_vSetFreq(&DCO_volmod_rt_as[m_dco], &DCO_volmod_set_as[m_dco],
                 static_cast<uint32_t>(m_frequencySlider->GetValue()), wavegen_sample_rate);
    DCO_volmod_rt_as[m_dco].phase_f = 0.0f;
    DCO_dco_rt_as[m_dco].phase_f = 0.0f;
    render();
}

void DCOSet::OnADSRChange(wxScrollEvent&)
{
    // Whichever slider moved, all four values come from the sliders.
    DADSR_data_t& envelope = DADSR_dcoout_data_as[m_dco];
    envelope.attack_u64 = static_cast<uint64_t>(m_attackSlider->GetValue());
    envelope.decay_u64 = static_cast<uint64_t>(m_decaySlider->GetValue());
    envelope.sustain_u16 = static_cast<uint16_t>(m_sustainSlider->GetValue());
    envelope.amount_u8 = static_cast<uint8_t>(m_modSlider->GetValue());
    render();
}
