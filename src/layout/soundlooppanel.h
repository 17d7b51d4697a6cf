#pragma once
#include "sound/soundcommandmenu.h"

#include <array>
#include <memory>
#include <wx/panel.h>
#include <wx/spinbutt.h>

class FirstPaintRefit;
class WaveDisp;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxSlider;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// Layout of the " Loop Editor " sub-page: the waveform view on a panel of its own; the
// points panel with six point groups (label, point field, "<<", "<", ">", ">>"); the
// settings panel with the sample size and rate, the four loop switches, the hidden
// "P L A Y" toggle, the play mode box and the velocity start and tune sliders; the sound
// page commands as a context menu on each panel and on the page. Every handler only lets
// the event go on; SoundLoopPanelImpl gives them their behaviour.
class SoundLoopPanel : public wxPanel
{
public:
    // The point groups in the order they stand (and are reached with the Tab key): the
    // three starts, then the three ends.
    enum PointGroup_te {
        GROUP_START,
        GROUP_SUSTAIN_START,
        GROUP_RELEASE_START,
        GROUP_END,
        GROUP_SUSTAIN_END,
        GROUP_RELEASE_END,
        kPointGroups
    };
    struct PointGroup {
        wxStaticText* label = nullptr;
        wxSpinCtrl* spin = nullptr;
        wxButton* backward10 = nullptr; // "<<"
        wxButton* backward1 = nullptr;  // "<"
        wxButton* forward1 = nullptr;   // ">"
        wxButton* forward10 = nullptr;  // ">>"
    };
    static constexpr int kPageHeight = 410;
    static constexpr int kWaveViewPanelWidth = 970;

    SoundLoopPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxSize(kWaveViewPanelWidth, kPageHeight), long style = wxTAB_TRAVERSAL);
    ~SoundLoopPanel() override;

    // The controls, for the subclass and for tests that drive them.
    wxPanel* m_wavedisp_panel = nullptr;
    WaveDisp* m_waveView = nullptr;
    wxPanel* m_panel811 = nullptr;
    std::array<PointGroup, kPointGroups> m_pointGroups;
    wxPanel* m_panel155 = nullptr;
    wxStaticText* m_sampleSizeLabel = nullptr;
    wxTextCtrl* m_sampleSize = nullptr;
    wxCheckBox* m_sustainLoop = nullptr;
    wxStaticText* m_sampleRateLabel = nullptr;
    wxTextCtrl* m_sampleRate = nullptr;
    wxCheckBox* m_reverse = nullptr;
    wxToggleButton* m_playButton = nullptr;
    wxStaticText* m_emptyText = nullptr;
    wxCheckBox* m_backForward = nullptr;
    wxStaticText* m_playModeLabel = nullptr;
    wxComboBox* m_playMode = nullptr;
    wxCheckBox* m_releaseLoop = nullptr;
    wxStaticText* m_velocityStartLabel = nullptr;
    wxSlider* m_velocityStart = nullptr;
    wxStaticText* m_tuneLabel = nullptr;
    wxSlider* m_tune = nullptr;

    // The context menus of the waveform view's panel, the points panel, the settings
    // panel and the page.
    wxMenu* getWaveViewMenu() const { return m_waveViewMenu->menu(); }
    wxMenu* getPointsMenu() const { return m_pointsMenu->menu(); }
    wxMenu* getSettingsMenu() const { return m_settingsMenu->menu(); }
    wxMenu* getPageMenu() const { return m_pageMenu->menu(); }
    // Point groups in each row of the points panel: three, or two where three do not fit
    // the page's width (each row of three then stands as two rows).
    int getPointGroupsPerRow() const { return m_groupsPerRow; }

protected:
    // The sound page commands of the context menus.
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
    // Each point: its field, then "<<", "<", ">", ">>".
    virtual void OnStartPoint(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveStartPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveStartPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveStartPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveStartPointForward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSustainLoopStart(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveSustainStartPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainStartPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainStartPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainStartPointForward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnReleaseLoopStart(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseStartPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseStartPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseStartPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseStartPointForward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEndPoint(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveEndPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveEndPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveEndPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveEndPointForward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSustainLoopEnd(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveSustainEndPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainEndPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainEndPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveSustainEndPointForward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnReleaseLoopEnd(wxSpinEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseEndPointBackward10(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseEndPointBackward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseEndPointForward1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMoveReleaseEndPointForward10(wxCommandEvent& event) { event.Skip(); }
    // The settings panel.
    virtual void OnSustLoopChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckboxChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPlay(wxCommandEvent& event) { event.Skip(); }
    virtual void OnForwardLoopChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnWaveSelection(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSliderChange(wxScrollEvent& event) { event.Skip(); }

private:
    using Menu = SoundCommandMenu::ContextMenu<SoundLoopPanel>;
    using SpinHandler = void (SoundLoopPanel::*)(wxSpinEvent&);
    using ButtonHandler = void (SoundLoopPanel::*)(wxCommandEvent&);
    // One point group's five handlers: its field's, then "<<", "<", ">", ">>".
    struct GroupHandlers {
        SpinHandler spin;
        std::array<ButtonHandler, 4> buttons;
    };
    static const SoundCommandMenu::Handlers<SoundLoopPanel>& commandHandlers();
    static const std::array<GroupHandlers, kPointGroups>& groupHandlers();

    wxWindow* createWaveViewPanel();
    wxWindow* createPointsPanel();
    void createPointGroup(PointGroup_te index);
    void layOutPointGroups(int groupsPerRow, int rowSpacing);
    bool pointGroupsFitPageWidth() const;
    bool narrowPointLabelsToText();
    wxSize pageSize() const;
    void layOutPointGroupsInPageWidth();
    wxWindow* createSettingsPanel();
    wxSizer* createSettingsGrid();
    wxSizer* createSliderGrid();
    void fitPageHeight();
    // The 54 control connections, made after every window exists and undone one by one.
    void connectControls(bool connect);

    std::unique_ptr<Menu> m_waveViewMenu;
    std::unique_ptr<Menu> m_pointsMenu;
    std::unique_ptr<Menu> m_settingsMenu;
    std::unique_ptr<Menu> m_pageMenu;
    std::unique_ptr<FirstPaintRefit> m_refit;
    int m_groupsPerRow = 3;
};
