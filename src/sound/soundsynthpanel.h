#pragma once
#include "layout/soundsynthpanel.h"
#include "sound/soundparam.h"
#include "sound/synthcontrols.h"

class MyPanel;
struct SoundRecord;
class Ziduz2000;

// Overrides a slider's handler: its control's edit.
#define KARVENNA_SYNTH_SLIDER_OVERRIDE(HANDLER, CONTROL)                                                               \
    void HANDLER(wxScrollEvent&) override { sliderChanged(SynthControls::CONTROL); }
// Overrides a context-menu command: passed to the sound page, then (AND_SHOW) the sliders
// show what the command did to the record.
#define KARVENNA_SYNTH_COMMAND_OVERRIDE(HANDLER, AND_SHOW)                                                             \
    void HANDLER(wxCommandEvent& event) override { forward(&MySoundParam::HANDLER, event, AND_SHOW); }

// The " Analogue Settings " sub-page: the current sound's VCA and VCF envelopes, filter
// and velocity sensitivities on 18 sliders, each value shown as the instrument's display
// shows it, both envelopes drawn in the sound's colour, and the maps of its half that use
// the sound. Every slider edit goes straight into the record and, online, to the
// instrument (or, with "Apply parameter changes to all", to every sound).
class SoundSynthPanelImpl : public SoundSynthPanel
{
public:
    SoundSynthPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                        MySoundParam* soundPage);

    // While set, online edits are copied to all sounds.
    void applyParameterToAll(bool active) { m_applyParameterToAll = active; }
    bool getApplyParameterToAll() const { return m_applyParameterToAll; }
    // Makes sound 0..15 current: toggle labels of its half, sliders, graphs.
    void activateSound(unsigned char sound);
    // Every slider and value field from the record; both graphs and the VCF title marked
    // for the next updateGUI. Writes nothing into the record.
    void displaySettings();
    // The Used-in-Map toggles, then the graphs and the VCF title that are marked.
    void updateGUI();
    void updateUsedInMapStatus();

    wxSlider* slider(SynthControls::Control control) const { return m_sliders[control]; }
    wxTextCtrl* valueField(SynthControls::Control control) const { return m_values[control]; }
    bool getVcfAmountView() const { return m_vcfAmountView; }
    wxString getVcfTitle() const;
    unsigned char getCurrentSound() const { return m_sound_u8; }

protected:
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnLoad, true)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnSave, false)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnGetSound, true)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnGetSoundParam, true)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnCopy, false)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnCopyParamToAll, false)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnDeleteSound, true)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnImport, true)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnExport, false)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnWaveGen, false)
    KARVENNA_SYNTH_COMMAND_OVERRIDE(OnPurge, true)
    void OnLeftDown(wxMouseEvent& event) override;
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnVelocityAttackSliderChange, VELOCITY_ATTACK)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnVelocityReleaseSliderChange, VELOCITY_RELEASE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnVelocityVCAPeakSliderChange, VELOCITY_VCA_PEAK)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnVelocityVFCPeakSliderChange, VELOCITY_VCF_PEAK)
    void OnUsedInMap1(wxCommandEvent&) override { openMap(0); }
    void OnUsedInMap2(wxCommandEvent&) override { openMap(1); }
    void OnUsedInMap3(wxCommandEvent&) override { openMap(2); }
    void OnUsedInMap4(wxCommandEvent&) override { openMap(3); }
    void OnUsedInMap5(wxCommandEvent&) override { openMap(4); }
    void OnUsedInMap6(wxCommandEvent&) override { openMap(5); }
    void OnUsedInMap7(wxCommandEvent&) override { openMap(6); }
    void OnUsedInMap8(wxCommandEvent&) override { openMap(7); }
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnAmpAttackSliderChange, AMP_ATTACK)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnAmpDecaySliderChange, AMP_DECAY)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnAmpSustainSliderChange, AMP_SUSTAIN)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnAmpReleaseSliderChange, AMP_RELEASE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnAmpAltReleaseSliderChange, AMP_ALT_RELEASE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterAttackSliderChange, FILTER_ATTACK)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterDecaySliderChange, FILTER_DECAY)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterSustainSliderChange, FILTER_SUSTAIN)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterReleaseSliderChange, FILTER_RELEASE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterAltReleaseSliderChange, FILTER_ALT_RELEASE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterCutoffSliderChange, FILTER_CUTOFF)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterResonanceSliderChange, FILTER_RESONANCE)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterEnvelopeAmountSliderChange, FILTER_ENV_AMOUNT)
    KARVENNA_SYNTH_SLIDER_OVERRIDE(OnFilterKeyboardTrackSliderChange, FILTER_KB_TRACK)

private:
    SoundRecord& record() const;
    void labelMapToggles();
    void showControl(SynthControls::Control control);
    void sliderChanged(SynthControls::Control control);
    void openMap(unsigned toggle);
    void drawGraphs();
    void forward(void (MySoundParam::*command)(wxCommandEvent&), wxCommandEvent& event, bool thenShow);

    MyPanel* m_panel;
    unsigned char m_sound_u8;
    Ziduz2000* m_image;
    MySoundParam* m_soundPage;
    bool m_applyParameterToAll = false;
    bool m_vcfAmountView = false;
    bool m_vcaRedrawPending = false;
    bool m_vcfRedrawPending = false;
    bool m_vcfTitlePending = false;
    std::array<wxSlider*, SynthControls::kControls> m_sliders{};
    std::array<wxTextCtrl*, SynthControls::kControls> m_values{};
};

#undef KARVENNA_SYNTH_SLIDER_OVERRIDE
#undef KARVENNA_SYNTH_COMMAND_OVERRIDE
