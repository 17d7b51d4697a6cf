#pragma once
#include "layout/mappanel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MyMapParam;
class MyPanel;
class Ziduz2000;
namespace MapScaling {
struct EnvelopeCurve;
}

// The " Maps " page: map buttons choose the current map, the sliders and the Reverse box
// edit its record in the image, the graphs draw the scaled envelopes of the sounds it uses
// and the sound buttons lead to those sounds. Online, every edit goes to the instrument.
// Graphs are rebuilt lazily: edits mark the graph they change, updateGUI rebuilds the
// marked ones.
class MapPanelImpl : public MapPanel
{
public:
    // Without a main panel (benchmarks) the page is offline and leads nowhere.
    MapPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map, MyMapParam* controller);

    // Map 0..15 becomes current and is shown; the image asks the instrument first at the
    // next send.
    void activateMap(unsigned char map);
    // Only the map's button pressed and both graphs marked; nothing redrawn now.
    void makeActive(unsigned char map);
    // Sliders, value fields and the Reverse box from the current map; both graphs marked.
    void displaySettings();
    // Rebuilds the marked graphs and sets the sound buttons.
    void updateGUI();

    void deselectAllMapButtons();
    // Sound button (sound mod 8) + 1 reads the sound's number, pressed when `used`.
    void updateUsedSounds(unsigned char sound, bool used);
    static uint8_t calcPercentage(signed char v);
    static wxString calcPercentageStr(signed char v);

    unsigned char getCurrentMap() const { return m_map; }
    bool vcfAmountView() const { return m_vcfAmountView; }

protected:
    void OnSelectMap1(wxCommandEvent&) override { selectMap(0); }
    void OnSelectMap2(wxCommandEvent&) override { selectMap(1); }
    void OnSelectMap3(wxCommandEvent&) override { selectMap(2); }
    void OnSelectMap4(wxCommandEvent&) override { selectMap(3); }
    void OnSelectMap5(wxCommandEvent&) override { selectMap(4); }
    void OnSelectMap6(wxCommandEvent&) override { selectMap(5); }
    void OnSelectMap7(wxCommandEvent&) override { selectMap(6); }
    void OnSelectMap8(wxCommandEvent&) override { selectMap(7); }
    void OnSelectMap9(wxCommandEvent&) override { selectMap(8); }
    void OnSelectMap10(wxCommandEvent&) override { selectMap(9); }
    void OnSelectMap11(wxCommandEvent&) override { selectMap(10); }
    void OnSelectMap12(wxCommandEvent&) override { selectMap(11); }
    void OnSelectMap13(wxCommandEvent&) override { selectMap(12); }
    void OnSelectMap14(wxCommandEvent&) override { selectMap(13); }
    void OnSelectMap15(wxCommandEvent&) override { selectMap(14); }
    void OnSelectMap16(wxCommandEvent&) override { selectMap(15); }
    void OnLeftDown(wxMouseEvent& event) override;
    void OnCheckboxChange(wxCommandEvent& event) override;
    void OnVelocityAttackSliderChange(wxScrollEvent&) override { scale(VELOCITY_ATTACK); }
    void OnVelocityReleaseSliderChange(wxScrollEvent&) override { scale(VELOCITY_RELEASE); }
    void OnVelocityVCAPeakSliderChange(wxScrollEvent&) override { scale(VELOCITY_VCA_PEAK); }
    void OnVelocityVFCPeakSliderChange(wxScrollEvent&) override { scale(VELOCITY_VCF_PEAK); }
    void OnVelocitySampleStartSliderChange(wxScrollEvent&) override { scale(VELOCITY_SAMPLE_START); }
    void OnLoad(wxCommandEvent& event) override;
    void OnSave(wxCommandEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnAmpAttackSliderChange(wxScrollEvent&) override { scale(AMP_ATTACK); }
    void OnAmpDecaySliderChange(wxScrollEvent&) override { scale(AMP_DECAY); }
    void OnAmpSustainSliderChange(wxScrollEvent&) override { scale(AMP_SUSTAIN); }
    void OnAmpReleaseSliderChange(wxScrollEvent&) override { scale(AMP_RELEASE); }
    void OnAmpAltReleaseSliderChange(wxScrollEvent&) override { scale(AMP_2ND_RELEASE); }
    void OnFilterAttackSliderChange(wxScrollEvent&) override { scale(FILTER_ATTACK); }
    void OnFilterDecaySliderChange(wxScrollEvent&) override { scale(FILTER_DECAY); }
    void OnFilterSustainSliderChange(wxScrollEvent&) override { scale(FILTER_SUSTAIN); }
    void OnFilterReleaseSliderChange(wxScrollEvent&) override { scale(FILTER_RELEASE); }
    void OnFilterAltReleaseSliderChange(wxScrollEvent&) override { scale(FILTER_2ND_RELEASE); }
    void OnFilterCutoffSliderChange(wxScrollEvent&) override { scale(FILTER_CUTOFF); }
    void OnFilterResonanceSliderChange(wxScrollEvent&) override { scale(FILTER_RESONANCE); }
    void OnFilterEnvelopeAmountSliderChange(wxScrollEvent&) override { scale(FILTER_ENV_AMOUNT); }
    void OnFilterKeyboardTrackSliderChange(wxScrollEvent&) override { scale(FILTER_KEY_TRACKING); }
    void OnUsingSound1(wxCommandEvent&) override { openSound(0); }
    void OnUsingSound2(wxCommandEvent&) override { openSound(1); }
    void OnUsingSound3(wxCommandEvent&) override { openSound(2); }
    void OnUsingSound4(wxCommandEvent&) override { openSound(3); }
    void OnUsingSound5(wxCommandEvent&) override { openSound(4); }
    void OnUsingSound6(wxCommandEvent&) override { openSound(5); }
    void OnUsingSound7(wxCommandEvent&) override { openSound(6); }
    void OnUsingSound8(wxCommandEvent&) override { openSound(7); }

private:
    enum class Redraw { None, Vca, Vcf };
    // What a slider edits: its map record byte and the graph that byte changes.
    struct SliderRole {
        std::size_t mapByte;
        Redraw redraw;
    };
    static const SliderRole& roleOf(Scaling_te slider);

    void selectMap(unsigned char map);
    void scale(Scaling_te slider);
    void sendIfOnline();
    void openSound(unsigned button);
    void redraw(EnvDisp* graph, const std::vector<MapScaling::EnvelopeCurve>& curves);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_map;
    MyMapParam* m_controller;
    bool m_vcfAmountView = false;
    bool m_vcfTitlePending = false;
    bool m_vcaRedraw = false;
    bool m_vcfRedraw = false;
};
