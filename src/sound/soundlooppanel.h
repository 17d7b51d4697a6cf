#pragma once
#include "layout/soundlooppanel.h"
#include "sound/boundedsamples.h"
#include "sound/looppoints.h"
#include "sound/zerocrossing.h"

#include <cstdint>

class MyPanel;
class MySoundParam;
class Ziduz2000;
struct SoundRecord;

// The " Loop Editor " sub-page of the sound page: the current sound's sample in the
// waveform view with its six points, which the user moves in the point fields (kept in
// order by the point model); the sample's size and rate; the sustain loop, release loop,
// back/forward and reverse switches; velocity start and tune; and the play mode with the
// hidden "P L A Y" toggle that the sound page's preview uses. Every change goes into the
// current sound's record, is shown again, restarts a looped preview where it changes
// what loops, and is sent to the instrument in online mode.
class SoundLoopPanelImpl : public SoundLoopPanel, private LoopPointSink
{
public:
    enum wave_selection_te : uint16_t {
        WAVE_SELECTION_WHOLE_SAMPLE = 0,
        WAVE_SELECTION_SUSTAIN_LOOP = 1,
        WAVE_SELECTION_RELEASE_LOOP = 2,
        WAVE_SELECTION_NONE = 0xFFFF
    };

    // Starts on sound 0 whatever `sound` says.
    SoundLoopPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                       MySoundParam* soundPage);
    ~SoundLoopPanelImpl() override;

    // Switches to sound 0..15 with the point edits off, and on again after.
    void activateSound(unsigned char sound);
    // Size, rate, switches, sliders and the point ranges from the current sound's record;
    // nothing while the points are being written.
    void updateGUI();
    // The six points from the record into the point fields, with the ranges the sound's
    // sample gives them, and into the view; repaints. Each point is remembered as its
    // field shows it.
    void updateWaveView();
    void resetWaveViewZoom();
    // While false, the point edits (by the user or a refresh) are neither ordered nor
    // written into the image.
    void setUpdateLoopParamsActive(bool active) { m_points.setUpdateActive(active); }
    bool getUpdateLoopParamsActive() const { return m_points.updateActive(); }
    // Orders the six points and writes them into the image and the view, restarts a
    // looped preview and sends the sound online; then refreshes the page.
    void updateLoopParameters() { m_points.updateLoopParameters(); }
    // The hidden "P L A Y" toggle.
    wxToggleButton* getPlayButton() const { return m_playButton; }
    // The play mode: 0 whole sample, 1 sustain loop, 2 release loop; 0xFFFF when nothing
    // is selected.
    uint16_t getWaveSelection() const;
    // The sound page enables and disables the play button itself.
    void transferStarted() {}
    void transferEnded() {}

    unsigned char getCurrentSound() const { return m_sound_u8; }
    const LoopPointModel& getPoints() const { return m_points; }
    wxSpinCtrl* getPointField(LoopPoint point) const;
    WaveDisp* getWaveView() const { return m_waveView; }
    wxComboBox* getWaveSelectionBox() const { return m_playMode; }
    wxMenu* getContextMenu() const { return getPageMenu(); }

protected:
    void OnLoad(wxCommandEvent& event) override;
    void OnSave(wxCommandEvent& event) override;
    void OnGetSound(wxCommandEvent& event) override;
    void OnGetSoundParam(wxCommandEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnCopyParamToAll(wxCommandEvent& event) override;
    void OnDeleteSound(wxCommandEvent& event) override;
    void OnImport(wxCommandEvent& event) override;
    void OnExport(wxCommandEvent& event) override;
    void OnWaveGen(wxCommandEvent& event) override;
    void OnPurge(wxCommandEvent& event) override;

    void OnStartPoint(wxSpinEvent& event) override;
    void OnSustainLoopStart(wxSpinEvent& event) override;
    void OnReleaseLoopStart(wxSpinEvent& event) override;
    void OnEndPoint(wxSpinEvent& event) override;
    void OnSustainLoopEnd(wxSpinEvent& event) override;
    void OnReleaseLoopEnd(wxSpinEvent& event) override;

    // The arrow buttons: "<<", "<", ">", ">>" of each point.
    void OnMoveStartPointBackward10(wxCommandEvent& event) override;
    void OnMoveStartPointBackward1(wxCommandEvent& event) override;
    void OnMoveStartPointForward1(wxCommandEvent& event) override;
    void OnMoveStartPointForward10(wxCommandEvent& event) override;
    void OnMoveSustainStartPointBackward10(wxCommandEvent& event) override;
    void OnMoveSustainStartPointBackward1(wxCommandEvent& event) override;
    void OnMoveSustainStartPointForward1(wxCommandEvent& event) override;
    void OnMoveSustainStartPointForward10(wxCommandEvent& event) override;
    void OnMoveReleaseStartPointBackward10(wxCommandEvent& event) override;
    void OnMoveReleaseStartPointBackward1(wxCommandEvent& event) override;
    void OnMoveReleaseStartPointForward1(wxCommandEvent& event) override;
    void OnMoveReleaseStartPointForward10(wxCommandEvent& event) override;
    void OnMoveEndPointBackward10(wxCommandEvent& event) override;
    void OnMoveEndPointBackward1(wxCommandEvent& event) override;
    void OnMoveEndPointForward1(wxCommandEvent& event) override;
    void OnMoveEndPointForward10(wxCommandEvent& event) override;
    void OnMoveSustainEndPointBackward10(wxCommandEvent& event) override;
    void OnMoveSustainEndPointBackward1(wxCommandEvent& event) override;
    void OnMoveSustainEndPointForward1(wxCommandEvent& event) override;
    void OnMoveSustainEndPointForward10(wxCommandEvent& event) override;
    void OnMoveReleaseEndPointBackward10(wxCommandEvent& event) override;
    void OnMoveReleaseEndPointBackward1(wxCommandEvent& event) override;
    void OnMoveReleaseEndPointForward1(wxCommandEvent& event) override;
    void OnMoveReleaseEndPointForward10(wxCommandEvent& event) override;

    void OnSustLoopChange(wxCommandEvent& event) override;
    void OnCheckboxChange(wxCommandEvent& event) override;
    void OnPlay(wxCommandEvent& event) override;
    void OnForwardLoopChange(wxCommandEvent& event) override;
    void OnWaveSelection(wxCommandEvent& event) override;
    void OnSliderChange(wxScrollEvent& event) override;

private:
    // LoopPointSink
    void writePoints(const LoopPointValues& points) override;
    void refreshPage() override { updateGUI(); }

    void editPoint(LoopPoint point);
    void pressArrow(LoopPoint point, SearchArrow arrow);
    // The point fields show what the model's points read, in ranges the toolkit takes.
    void showPoints();
    void showLoopSwitches(unsigned char status);
    void showLoopDisplay();
    void sendOnline();
    void restartLoopedPreview();
    SoundRecord& record() const;
    BoundedSamples currentWords() const;
    LoopPointValues pointsFromImage() const;

    MyPanel* m_panel;
    unsigned char m_sound_u8 = 0;
    Ziduz2000* m_image;
    MySoundParam* m_soundPage;
    LoopPointModel m_points;
};
