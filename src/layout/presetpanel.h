#pragma once
#include <vector>
#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxMenu;
class wxScrollEvent;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// Declares a handler that only lets the event go on.
#define KARVENNA_PRESET_PANEL_HANDLER(NAME)                                                                            \
    virtual void NAME(wxCommandEvent& event) { event.Skip(); }

// Layout of the preset page: a row of twelve preset buttons; the groups "Modulation"
// (LFO and targets), "Controls" (maps, keyboard mode, split point, transpose, dynamic
// allocation, velocity threshold, pitch wheel), "Stacking  ", "Arpeggiator" and "MIDI";
// and the sound group, a map button above eight sound buttons for each map. The page
// and each group have a context menu with "Load", "Save" and "Copy". Every handler only
// lets the event go on; PresetPanelImpl does the work.
class PresetPanel : public wxPanel
{
public:
    static constexpr int kPresets = 12;
    static constexpr int kSoundButtons = 16;
    static constexpr int kHeight = 450;

    PresetPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(980, kHeight), long style = wxTAB_TRAVERSAL);
    ~PresetPanel() override;

    // Keeps the page as high as its contents, whatever its parent offers; again after its
    // controls were measured anew.
    void fitToContents();

    // The windows and menus, in the order they are created; public for the subclass and
    // for tests that drive them. Preset button n is m_presetButton[n - 1], sound button
    // k is m_usingSound[k - 1].
    wxMenu* m_pageMenu = nullptr;
    wxToggleButton* m_presetButton[kPresets] = {};

    wxPanel* m_panel7611 = nullptr; // "Modulation"
    wxSlider* m_lfoFreqSlider = nullptr;
    wxSlider* m_lfoInitAmountSlider = nullptr;
    wxSlider* m_lfoVelocitySlider = nullptr;
    wxChoice* m_targetPitchChoice = nullptr;
    wxChoice* m_targetVcfChoice = nullptr;
    wxChoice* m_targetVcaChoice = nullptr;
    wxMenu* m_modulationMenu = nullptr;

    wxPanel* m_panel764 = nullptr; // "Controls"
    wxChoice* m_leftMapChoice = nullptr;
    wxChoice* m_kybModeChoice = nullptr;
    wxChoice* m_rightMapChoice = nullptr;
    wxTextCtrl* m_splitPointText = nullptr;
    wxSlider* m_keyboardTransposeSlider = nullptr;
    wxCheckBox* m_dynamicAllocationCheck = nullptr;
    wxSlider* m_keyboardVelocitySwitchSlider = nullptr;
    wxSlider* m_pitchwheelSlider = nullptr;
    wxMenu* m_controlsMenu = nullptr;

    wxPanel* m_panel25 = nullptr; // "Stacking  "
    wxChoice* m_voicesChoice = nullptr;
    wxCheckBox* m_stackingEnableCheck = nullptr;
    wxSlider* m_stackDelaySlider = nullptr;
    wxSlider* m_stackDetuneSlider = nullptr;
    wxMenu* m_stackingMenu = nullptr;

    wxPanel* m_panel26 = nullptr; // "Arpeggiator"
    wxChoice* m_arpModeChoice = nullptr;
    wxChoice* m_arpOctavesChoice = nullptr;
    wxChoice* m_arpRepeatsChoice = nullptr;
    wxChoice* m_arpLatchChoice = nullptr;
    wxTextCtrl* m_arpSplitPointText = nullptr;
    wxChoice* m_arpSplitTypeChoice = nullptr;
    wxSlider* m_arpRateSlider = nullptr;
    wxCheckBox* m_arpEnableCheck = nullptr;
    wxMenu* m_arpeggiatorMenu = nullptr;

    wxPanel* m_panel27 = nullptr; // "MIDI"
    wxChoice* m_leftChannelChoice = nullptr;
    wxCheckBox* m_rxModWheelCheck = nullptr;
    wxCheckBox* m_txModWheelCheck = nullptr;
    wxChoice* m_rightChannelChoice = nullptr;
    wxCheckBox* m_rxPitchWheelCheck = nullptr;
    wxCheckBox* m_txPitchWheelCheck = nullptr;
    wxChoice* m_midiModeChoice = nullptr;
    wxCheckBox* m_rxPrgChangeCheck = nullptr;
    wxCheckBox* m_txPrgChangeCheck = nullptr;
    wxCheckBox* m_rxPressureCheck = nullptr;
    wxCheckBox* m_txPressureCheck = nullptr;
    wxMenu* m_midiMenu = nullptr;

    wxPanel* m_leftSoundsPanel = nullptr;
    wxToggleButton* m_leftMapSelector = nullptr;
    wxPanel* m_rightSoundsPanel = nullptr;
    wxToggleButton* m_rightMapSelector = nullptr;
    wxToggleButton* m_usingSound[kSoundButtons] = {};

protected:
    KARVENNA_PRESET_PANEL_HANDLER(OnLoad)
    KARVENNA_PRESET_PANEL_HANDLER(OnSave)
    KARVENNA_PRESET_PANEL_HANDLER(OnCopy)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset1)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset2)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset3)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset4)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset5)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset6)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset7)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset8)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset9)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset10)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset11)
    KARVENNA_PRESET_PANEL_HANDLER(OnSelectPreset12)
    virtual void OnLFOFreqSliderChange(wxScrollEvent& event);
    virtual void OnLFOInitAmountSliderChange(wxScrollEvent& event);
    virtual void OnLFOVelocitySliderChange(wxScrollEvent& event);
    KARVENNA_PRESET_PANEL_HANDLER(OnComboChanged)
    KARVENNA_PRESET_PANEL_HANDLER(OnLeftMapSelect)
    KARVENNA_PRESET_PANEL_HANDLER(OnRightMapSelect)
    KARVENNA_PRESET_PANEL_HANDLER(OnSplitPoint)
    virtual void OnKeyboardTransposeSliderChange(wxScrollEvent& event);
    KARVENNA_PRESET_PANEL_HANDLER(OnCheckboxChange)
    virtual void OnKeyboardVelocitySwitchSliderChange(wxScrollEvent& event);
    virtual void OnPitchwheelSliderChange(wxScrollEvent& event);
    virtual void OnStackDelaySliderChange(wxScrollEvent& event);
    virtual void OnStackDetuneSliderChange(wxScrollEvent& event);
    KARVENNA_PRESET_PANEL_HANDLER(OnArpSplitPoint)
    virtual void OnArpRateSliderChange(wxScrollEvent& event);
    KARVENNA_PRESET_PANEL_HANDLER(OnLeftMapSelector)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound1)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound2)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound3)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound4)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound5)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound6)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound7)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound8)
    KARVENNA_PRESET_PANEL_HANDLER(OnRightMapSelector)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound9)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound10)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound11)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound12)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound13)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound14)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound15)
    KARVENNA_PRESET_PANEL_HANDLER(OnUsingSound16)

    // A right press pops up the menu of the window pressed, at the mouse.
    void PresetPanelOnContextMenu(wxMouseEvent& event);
    void m_panel7611OnContextMenu(wxMouseEvent& event);
    void m_panel764OnContextMenu(wxMouseEvent& event);
    void m_panel25OnContextMenu(wxMouseEvent& event);
    void m_panel26OnContextMenu(wxMouseEvent& event);
    void m_panel27OnContextMenu(wxMouseEvent& event);

private:
    // One control event bound to a handler; the destructor unbinds each again.
    struct Binding {
        wxEvtHandler* source;
        wxEventType type;
        wxObjectEventFunction handler;
    };

    wxSizer* createPresetRow();
    wxPanel* createModulationGroup();
    wxPanel* createControlsGroup();
    wxPanel* createStackingGroup();
    wxPanel* createArpeggiatorGroup();
    wxPanel* createMidiGroup();
    wxSizer* createSoundGroup();
    wxPanel* createSoundsPanel(wxToggleButton*& mapSelector, const wxString& mapLabel, const wxString& tip,
                               int firstSound, const wxSize& maxSize);
    wxPanel* newGroupPanel();
    void finishGroup(wxPanel* group, wxSizer* sizer);
    wxMenu* createContextMenu(wxWindow* owner, wxObjectEventFunction onRightPress);
    void popUp(wxWindow* owner, wxMenu* menu, const wxMouseEvent& event);

    void connectEvents();
    void connectMenu(wxMenu* menu);
    void connect(wxEvtHandler* source, wxEventType type, wxObjectEventFunction handler);
    void connectSlider(wxSlider* slider, wxObjectEventFunction handler);

    std::vector<Binding> m_bindings;
    std::vector<wxMenu*> m_menus;
};

#undef KARVENNA_PRESET_PANEL_HANDLER
