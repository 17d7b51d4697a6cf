#pragma once
#include "sound/soundcommandmenu.h"

#include <array>
#include <memory>
#include <vector>
#include <wx/panel.h>

class EnvDisp;
class FirstPaintRefit;
class wxSizer;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// Layout of the " Analogue Settings " sub-page: the VCA and VCF envelope graphs, the
// velocity group, the Used-in-Map toggles, the VCA and VCF envelope groups and the filter
// group, each a panel of its own with the eleven sound commands as its context menu (the
// page has one too). Every slider reports all of its scroll events, the toggles their
// clicks and the VCF graph its left press, each to a handler that only lets the event go
// on; SoundSynthPanelImpl does the work.
//
// The page scrolls: where a larger font makes the labels need more room than the sound
// page's tab offers, every control stays whole and reachable.
class SoundSynthPanel : public wxPanel
{
public:
    static constexpr int kWidth = 970;
    static constexpr int kHeight = 410;
    static constexpr int kMaps = 8;

    SoundSynthPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxSize(kWidth, kHeight), long style = wxTAB_TRAVERSAL);
    ~SoundSynthPanel() override;

    // The controls, for the subclass and for tests that drive them.
    wxPanel* m_vca_env_panel;
    EnvDisp* m_vca_env_graph;
    wxPanel* m_vcf_env_panel;
    EnvDisp* m_vcf_env_graph;
    wxPanel* m_panel64111; // velocity
    wxSlider* m_velocity_attack_slider;
    wxSlider* m_velocity_release_slider;
    wxSlider* m_velocity_vca_peak_slider;
    wxSlider* m_velocity_vcf_peak_slider;
    wxTextCtrl* m_velocity_attack_value;
    wxTextCtrl* m_velocity_release_value;
    wxTextCtrl* m_velocity_vca_peak_value;
    wxTextCtrl* m_velocity_vcf_peak_value;
    wxPanel* m_panel62; // used in map
    std::array<wxToggleButton*, kMaps> m_used_in_map;
    wxPanel* m_panel59; // VCA envelope
    wxSlider* m_amp_attack_slider;
    wxSlider* m_amp_decay_slider;
    wxSlider* m_amp_sustain_slider;
    wxSlider* m_amp_release_slider;
    wxSlider* m_amp_alt_release_slider;
    wxTextCtrl* m_amp_attack_value;
    wxTextCtrl* m_amp_decay_value;
    wxTextCtrl* m_amp_sustain_value;
    wxTextCtrl* m_amp_release_value;
    wxTextCtrl* m_amp_alt_release_value;
    wxPanel* m_panel641; // VCF envelope
    wxSlider* m_filter_attack_slider;
    wxSlider* m_filter_decay_slider;
    wxSlider* m_filter_sustain_slider;
    wxSlider* m_filter_release_slider;
    wxSlider* m_filter_alt_release_slider;
    wxTextCtrl* m_filter_attack_value;
    wxTextCtrl* m_filter_decay_value;
    wxTextCtrl* m_filter_sustain_value;
    wxTextCtrl* m_filter_release_value;
    wxTextCtrl* m_filter_alt_release_value;
    wxPanel* m_panel6411; // filter
    wxSlider* m_filter_cutoff_slider;
    wxSlider* m_filter_resonance_slider;
    wxSlider* m_filter_env_amount_slider;
    wxSlider* m_filter_kb_track_slider;
    wxTextCtrl* m_filter_cutoff_value;
    wxTextCtrl* m_filter_resonance_value;
    wxTextCtrl* m_filter_env_amount_value;
    wxTextCtrl* m_filter_kb_track_value;

    // The nine context menus' owners: the seven group panels, then the page itself.
    using Menu = SoundCommandMenu::ContextMenu<SoundSynthPanel>;
    const std::vector<std::unique_ptr<Menu>>& contextMenus() const { return m_menus; }

protected:
    virtual void OnLoad(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSave(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGetSound(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGetSoundParam(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCopy(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCopyParamToAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDeleteSound(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImport(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExport(wxCommandEvent& event) { event.Skip(); }
    virtual void OnWaveGen(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPurge(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnVelocityAttackSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnVelocityReleaseSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnVelocityVCAPeakSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnVelocityVFCPeakSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnUsedInMap1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAmpAttackSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnAmpDecaySliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnAmpSustainSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnAmpReleaseSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnAmpAltReleaseSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterAttackSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterDecaySliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterSustainSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterReleaseSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterAltReleaseSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterCutoffSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterResonanceSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterEnvelopeAmountSliderChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFilterKeyboardTrackSliderChange(wxScrollEvent& event) { event.Skip(); }

private:
    using ScrollHandler = void (SoundSynthPanel::*)(wxScrollEvent&);
    using CommandHandler = void (SoundSynthPanel::*)(wxCommandEvent&);
    struct SliderConnection {
        wxSlider* SoundSynthPanel::*slider;
        ScrollHandler handler;
    };
    static const std::array<SliderConnection, 18>& sliderConnections();
    static const std::array<CommandHandler, kMaps>& usedInMapHandlers();
    static const SoundCommandMenu::Handlers<SoundSynthPanel>& commandHandlers();

    wxPanel* createGraphPanel(const wxString& title, wxPanel*& panel, EnvDisp*& graph);
    wxPanel* createVelocityPanel();
    wxPanel* createUsedInMapPanel();
    wxPanel* createEnvelopePanel(bool filter);
    wxPanel* createFilterPanel();
    wxPanel* newGroupPanel(long style);
    void finishGroupPanel(wxPanel* panel, wxSizer* cells);
    void fitToDrawnFont();
    void keepLeastSize();
    void addContextMenu(wxWindow* owner);
    void connectControls(bool connect);

    std::vector<std::unique_ptr<Menu>> m_menus;
    std::unique_ptr<FirstPaintRefit> m_refit;
};
