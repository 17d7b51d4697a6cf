/*
 * Shows and edits one sound record's analogue settings through 18 slider and value-field pairs,
 * indexed by SynthControls::Control, plus VCA and VCF envelope graphs. displaySettings copies
 * every control from the record and marks both graphs and the VCF title as pending. updateGUI sets
 * the used-in-map toggles and redraws only what is pending, clearing each flag it serves. A slider
 * edit is stored through SynthControls, marks its graph, re-shows the control and re-encodes the
 * parameter bytes. Online, it then either copies parameters to all sounds or sends this sound.
 */
#include "sound/soundsynthpanel.h"

#include "app/mypanel.h"
#include "controls/envdisp.h"
#include "core/base/soundpalette.h"
#include "core/image/ziduz2000.h"
#include "sound/keymapping.h"

#include <algorithm>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// Box titles for the two VCF views, chosen by m_vcfAmountView.
const char* const kVcfGraphTitle = "VCF Envelope Graph";
const char* const kVcfAmountTitle = "VCF Envelope Amount";
// The VCA graph's fixed peak; the VCF peak comes from SynthControls::vcfPeak.
constexpr int kFullPeak = 255;
constexpr uint8_t kGraphOffsetX = 0;
constexpr uint8_t kGraphOffsetY = 1;

// Precondition: the panel's sizer is a wxStaticBoxSizer; static_cast does not check this.
wxStaticBox* vcfBox(wxPanel* panel)
{
    return static_cast<wxStaticBoxSizer*>(panel->GetSizer())->GetStaticBox();
}

} // namespace

SoundSynthPanelImpl::SoundSynthPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                                         MySoundParam* soundPage)
    : SoundSynthPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), wxTAB_TRAVERSAL),
      m_panel(panel), m_sound_u8(sound), m_image(image), m_soundPage(soundPage)
{
    using namespace SynthControls;
    // Both arrays are indexed by SynthControls::Control, so their order must follow that enum's
    // order. Otherwise one control's value would land on another control's slider.
    m_sliders = {m_amp_attack_slider,        m_amp_decay_slider,         m_amp_sustain_slider,
                 m_amp_release_slider,       m_amp_alt_release_slider,   m_filter_attack_slider,
                 m_filter_decay_slider,      m_filter_sustain_slider,    m_filter_release_slider,
                 m_filter_alt_release_slider, m_filter_cutoff_slider,    m_filter_resonance_slider,
                 m_filter_env_amount_slider, m_filter_kb_track_slider,   m_velocity_attack_slider,
                 m_velocity_release_slider,  m_velocity_vca_peak_slider, m_velocity_vcf_peak_slider};
    m_values = {m_amp_attack_value,        m_amp_decay_value,         m_amp_sustain_value,
                m_amp_release_value,       m_amp_alt_release_value,   m_filter_attack_value,
                m_filter_decay_value,      m_filter_sustain_value,    m_filter_release_value,
                m_filter_alt_release_value, m_filter_cutoff_value,    m_filter_resonance_value,
                m_filter_env_amount_value, m_filter_kb_track_value,   m_velocity_attack_value,
                m_velocity_release_value,  m_velocity_vca_peak_value, m_velocity_vcf_peak_value};

    // displaySettings sets the pending flags that updateGUI then clears, so both graphs and the
    // title are drawn once here.
    labelMapToggles();
    displaySettings();
    updateGUI();
}

SoundRecord& SoundSynthPanelImpl::record() const
{
    // m_sound_u8 is used as the index without a bound check.
    return m_image->m_sound_ast[m_sound_u8];
}

void SoundSynthPanelImpl::labelMapToggles()
{
    // The maps of the sound's own half: "1".."8" or "9", "A".."G".
    for (int k = 0; k < kMaps; ++k)
        m_used_in_map[k]->SetLabel(
            wxString::FromUTF8(KeyMapping::mapName(KeyMapping::firstMapOfHalf(m_sound_u8) + unsigned(k))));
}

void SoundSynthPanelImpl::activateSound(unsigned char sound)
{
    // Set first because all three calls read the current sound.
    m_sound_u8 = sound;
    labelMapToggles();
    displaySettings();
    updateGUI();
}

void SoundSynthPanelImpl::showControl(SynthControls::Control control)
{
    wxSlider* slider = m_sliders[control];
    // A byte outside the slider's range (only the instrument or a file brings one) puts
    // the slider at its nearest end; the field shows the byte as it is.
    const int value = std::clamp(SynthControls::sliderValue(record(), control), slider->GetMin(), slider->GetMax());
    // Controls are written only when they differ, so a refresh leaves unchanged controls alone.
    if (slider->GetValue() != value)
        slider->SetValue(value);
    const wxString text = wxString::FromUTF8(SynthControls::text(record(), control));
    if (m_values[control]->GetValue() != text)
        m_values[control]->ChangeValue(text);
}

void SoundSynthPanelImpl::displaySettings()
{
    // Flags are set even when there is no image; they stay pending until an updateGUI that finds
    // an image.
    m_vcaRedrawPending = m_vcfRedrawPending = m_vcfTitlePending = true;
    if (m_image == nullptr)
        return;
    for (int control = 0; control < SynthControls::kControls; ++control)
        showControl(SynthControls::Control(control));
}

void SoundSynthPanelImpl::updateGUI()
{
    if (m_image == nullptr)
        return;
    updateUsedInMapStatus();
    drawGraphs();
}

void SoundSynthPanelImpl::drawGraphs()
{
    const SoundRecord& r = record();
    // Both graphs use the sound's own colour from SoundPalette.
    const SoundColour rgb = SoundPalette::colour(m_sound_u8);
    const wxColour colour(rgb.red, rgb.green, rgb.blue);
    if (m_vcaRedrawPending) {
        m_vca_env_graph->clearView();
        // Rates and levels come straight from the record's bytes.
        m_vca_env_graph->drawADSR(r.amp_attack_rate, r.amp_decay_rate, r.amp_sustain_level, r.amp_release_rate,
                                  r.amp_2nd_release_rate, kFullPeak, colour, kGraphOffsetX, kGraphOffsetY);
        m_vca_env_graph->Refresh(true);
        // Each flag is cleared after its part is drawn, so later refreshes skip unchanged graphs.
        m_vcaRedrawPending = false;
    }
    if (m_vcfTitlePending) {
        vcfBox(m_vcf_env_panel)->SetLabel(m_vcfAmountView ? kVcfAmountTitle : kVcfGraphTitle);
        m_vcfTitlePending = false;
    }
    if (m_vcfRedrawPending) {
        // The peak depends on the view, so toggling the view redraws with a different peak.
        const auto peak = static_cast<int16_t>(SynthControls::vcfPeak(r, m_vcfAmountView));
        m_vcf_env_graph->clearView();
        m_vcf_env_graph->drawADSR(r.filt_attack_rate, r.filt_decay_rate, r.filt_sustain_level, r.filt_release_rate,
                                  r.filt_2nd_release_rate, peak, colour, kGraphOffsetX, kGraphOffsetY);
        m_vcf_env_graph->Refresh(true);
        m_vcfRedrawPending = false;
    }
}

wxString SoundSynthPanelImpl::getVcfTitle() const
{
    // Reads back the label that drawGraphs last set.
    return vcfBox(m_vcf_env_panel)->GetLabel();
}

void SoundSynthPanelImpl::updateUsedInMapStatus()
{
    // A map uses the sound when the sound's transpose byte for that map is not kNotInMap.
    for (int k = 0; k < kMaps; ++k)
        m_used_in_map[k]->SetValue(record().transposeMap(unsigned(k)) != SoundRecord::kNotInMap);
}

void SoundSynthPanelImpl::sliderChanged(SynthControls::Control control)
{
    // SynthControls decides how the slider value is encoded in the record.
    SynthControls::store(record(), control, m_sliders[control]->GetValue());
    switch (SynthControls::graphOf(control)) {
    case SynthControls::Graph::VCA: m_vcaRedrawPending = true; break;
    case SynthControls::Graph::VCF: m_vcfRedrawPending = true; break;
    // A control outside both envelopes marks no graph.
    case SynthControls::Graph::None: break;
    }
    // The field shows what was stored; for the filter's words the slider reads back the
    // stored word, which gives the same value.
    showControl(control);
    // Re-encoded before the refresh and before any transfer.
    m_image->updateParamBytesFromStruct();
    updateGUI();
    // Offline, or with no main panel, the edit stays only in the image.
    if (m_panel == nullptr || !m_panel->getOnlineUpdateActive())
        return;
    if (m_applyParameterToAll) {
        // In apply-to-all mode this replaces the single-sound transfer, and transferStarted is not
        // reported here.
        m_soundPage->copyParamToAll();
    } else if (m_image->transferSoundParam2Proph(m_sound_u8)) {
        m_panel->transferStarted();
    }
}

void SoundSynthPanelImpl::openMap(unsigned toggle)
{
    // The click changes no record; the toggle shows the record again at the next refresh.
    if (m_panel != nullptr)
        m_panel->activateMapOnGui(static_cast<unsigned char>(KeyMapping::firstMapOfHalf(m_sound_u8) + toggle));
}

void SoundSynthPanelImpl::OnLeftDown(wxMouseEvent&)
{
    // Changing the view changes both the VCF peak and the box title, so both are marked.
    m_vcfAmountView = !m_vcfAmountView;
    m_vcfRedrawPending = m_vcfTitlePending = true;
    updateGUI();
}

void SoundSynthPanelImpl::forward(void (MySoundParam::*command)(wxCommandEvent&), wxCommandEvent& event,
                                  bool thenShow)
{
    // thenShow comes from the header macro; it is true for the commands that change the record.
    if (m_soundPage != nullptr)
        (m_soundPage->*command)(event);
    if (thenShow)
        displaySettings();
}
