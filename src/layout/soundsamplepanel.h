#pragma once
#include "sound/soundcommandmenu.h"

#include <array>
#include <memory>
#include <wx/panel.h>

class FirstPaintRefit;
class wxCheckBox;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// Layout of the " Sample Configuration " sub-page: four panels side by side (memory
// addresses, sample configuration, map configuration with eight map rows, used-in-map
// buttons), each and the page itself with a context menu of the eleven sound page
// commands. Every handler only lets the event go on; SoundSamplePanelImpl does the work.
//
// The page scrolls: where a larger font makes the toolkit's controls need more room than
// the sound page's tab offers, every control stays whole and reachable.
class SoundSamplePanel : public wxPanel
{
public:
    static constexpr int kMapRows = 8;
    static constexpr int kAddresses = 8;
    static constexpr int kPageHeight = 410;

    SoundSamplePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);
    // Removes the control connections; the menus go with their owners.
    ~SoundSamplePanel() override;

    // One map row, left to right.
    struct MapRow {
        wxStaticText* label;
        wxTextCtrl* highKey;
        wxTextCtrl* transpose;
        wxSpinCtrl* volume;
    };

    // The panels and controls, for the subclass and for tests that drive them.
    wxPanel* m_panel66 = nullptr; // memory addresses
    std::array<wxStaticText*, kAddresses> m_addressLabels{};
    std::array<wxTextCtrl*, kAddresses> m_addressFields{};
    wxPanel* m_panel68 = nullptr; // sample configuration
    wxSlider* m_velocityStartSlider = nullptr;
    wxSlider* m_tuneSlider = nullptr;
    wxTextCtrl* m_rootKeyField = nullptr;
    wxTextCtrl* m_sampleRateField = nullptr;
    wxCheckBox* m_sampleDeletedBox = nullptr;
    wxCheckBox* m_sampledBox = nullptr;
    wxPanel* m_panel67 = nullptr; // map configuration
    std::array<MapRow, kMapRows> m_mapRows{};
    wxPanel* m_panel62 = nullptr; // used in map
    std::array<wxToggleButton*, kMapRows> m_usedInMapButtons{};

    // The context menus of the four panels and of the page, in that order.
    static constexpr int kMenus = 5;
    static constexpr int kPageMenu = kMenus - 1;
    wxMenu* getContextMenu(int index = kPageMenu) const { return m_menus[index]->menu(); }

protected:
    // The sound page commands, one per context-menu item.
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
    // Both sliders.
    virtual void OnSliderChange(wxScrollEvent& event) { event.Skip(); }
    // Enter in the root key field.
    virtual void OnRootKey(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckboxChange(wxCommandEvent& event) { event.Skip(); }
    // Rows 1 to 6 on Enter, rows 7 and 8 on every change of their text.
    virtual void OnHighKey1(wxCommandEvent& event) { event.Skip(); }
    // All eight volume controls.
    virtual void OnSpinChange(wxSpinEvent& event);
    virtual void OnHighKey2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHighKey8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsedInMap8(wxCommandEvent& event) { event.Skip(); }

private:
    using Menu = SoundCommandMenu::ContextMenu<SoundSamplePanel>;
    using CommandHandler = void (SoundSamplePanel::*)(wxCommandEvent&);
    static const SoundCommandMenu::Handlers<SoundSamplePanel>& commandHandlers();

    wxPanel* createMemoryPanel();
    wxPanel* createSampleConfigurationPanel();
    wxPanel* createMapConfigurationPanel();
    wxPanel* createUsedInMapPanel();
    wxPanel* createPanel(long style);
    void finishPanel(wxPanel* panel, wxSizer* grid);
    void keepLeastSize();
    void fitToDrawnFont();
    // Connects (or, with false, disconnects in the same order) every control's events.
    void wireControls(bool connect);

    std::array<std::unique_ptr<Menu>, kMenus> m_menus;
    std::unique_ptr<FirstPaintRefit> m_refit;
};
