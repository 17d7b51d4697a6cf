/*
 * Declares the Maps page as a wxPanel whose controls are reached through getters over fixed-size
 * pointer arrays. The two enums give each scaling slider, value field, context menu and menu
 * window its index, and one index selects the matching entry across the parallel arrays. Each
 * event handler is a virtual member with a default body, so a subclass overrides only the handlers
 * it needs. The private create* helpers, the handler lookups and the connect/disconnect members
 * are only declared here.
 */
#pragma once
#include <array>
#include <wx/panel.h>

class EnvDisp;
class wxCheckBox;
class wxMenu;
class wxScrollEvent;
class wxSlider;
class wxStaticBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// Expands to a virtual handler whose default body calls Skip, so the event keeps propagating to
// other handlers and to default processing until a subclass override replaces it. The #undef at
// the end of the header keeps the macro out of files that include it.
#define KARVENNA_MAP_PANEL_HANDLER(Name, Event)                                                                        \
    virtual void Name(Event& event) { event.Skip(); }

// Layout of the " Maps " page: the sixteen map buttons, the VCA and VCF envelope graphs
// in their boxes, the velocity, VCA envelope, VCF envelope and filter scaling panels
// (19 sliders, each over its label and a value field), the " Reverse" box, the eight
// sound buttons and seven context menus ("Load", "Save", "Copy"). Every handler only
// lets the event go on; MapPanelImpl does the work.
class MapPanel : public wxPanel
{
public:
    // Sizes m_mapButtons and bounds the index getMapButton accepts, as kSoundButtons does for
    // m_soundButtons and getSoundButton.
    static constexpr unsigned kMapButtons = 16;
    static constexpr unsigned kSoundButtons = 8;
    // Height of the constructor's default size, 980 by 452.
    static constexpr int kHeight = 452;

    // The 19 scaling sliders, in wiring order.
    enum Scaling_te : unsigned {
        // The entries run in blocks: velocity 0–4, VCA envelope 5–9, VCF envelope 10–14 and filter
        // 15–18.
        VELOCITY_ATTACK,
        VELOCITY_RELEASE,
        VELOCITY_VCA_PEAK,
        VELOCITY_VCF_PEAK,
        VELOCITY_SAMPLE_START,
        AMP_ATTACK,
        AMP_DECAY,
        AMP_SUSTAIN,
        AMP_RELEASE,
        AMP_2ND_RELEASE,
        FILTER_ATTACK,
        FILTER_DECAY,
        FILTER_SUSTAIN,
        FILTER_RELEASE,
        FILTER_2ND_RELEASE,
        FILTER_CUTOFF,
        FILTER_RESONANCE,
        FILTER_ENV_AMOUNT,
        FILTER_KEY_TRACKING,
        // A count, not a slider: it is 19, sizes m_sliders and m_valueFields, and must not be
        // passed to getSlider or getValueField.
        SCALING_SLIDERS
    };

    // The windows that open a context menu on a right press, in menu creation order.
    enum Menu_te : unsigned {
        MENU_VELOCITY,
        MENU_VCA_ENVELOPE,
        MENU_VCF_ENVELOPE,
        MENU_FILTER_WRAPPER,
        MENU_FILTER,
        MENU_SOUND_BLOCK,
        MENU_PAGE,
        // A count of seven that sizes m_menus and m_menuWindows. Seven right-press handlers are
        // declared below, matching this count.
        MENUS
    };

    MapPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxSize(980, kHeight), long style = wxTAB_TRAVERSAL);
    ~MapPanel() override;

    // No getter checks its index, because std::array::operator[] has no range check. A map index
    // must be below 16, a button below 8, and a Scaling_te or Menu_te below its count entry. Until
    // the arrays are filled, every entry is nullptr from its {} initialiser.
    wxToggleButton* getMapButton(unsigned map) const { return m_mapButtons[map]; }
    wxToggleButton* getSoundButton(unsigned button) const { return m_soundButtons[button]; }
    wxSlider* getSlider(Scaling_te which) const { return m_sliders[which]; }
    wxTextCtrl* getValueField(Scaling_te which) const { return m_valueFields[which]; }
    wxCheckBox* getReverseBox() const { return m_reverse; }
    EnvDisp* getVcaGraph() const { return m_vcaGraph; }
    EnvDisp* getVcfGraph() const { return m_vcfGraph; }
    // The box around the VCF graph, whose title names the view.
    wxStaticBox* getVcfGraphBox() const;
    wxMenu* getContextMenu(Menu_te which) const { return m_menus[which]; }
    // The window whose right press opens that menu.
    wxWindow* getContextMenuWindow(Menu_te which) const { return m_menuWindows[which]; }

    // The right-press handlers: each pops its window's menu up at the pointer.
    void m_panel64111OnContextMenu(wxMouseEvent& event);
    void m_panel59OnContextMenu(wxMouseEvent& event);
    void m_panel641OnContextMenu(wxMouseEvent& event);
    void m_panel40OnContextMenu(wxMouseEvent& event);
    void m_panel41OnContextMenu(wxMouseEvent& event);
    void m_panel6411OnContextMenu(wxMouseEvent& event);
    void MapPanelOnContextMenu(wxMouseEvent& event);

protected:
    // The handlers come in this order: sixteen map selects, a mouse press, the checkbox, and the
    // 19 slider changes in Scaling_te order with Load, Save and Copy after the velocity five. The
    // eight sound buttons come last.
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap1, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap2, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap3, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap4, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap5, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap6, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap7, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap8, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap9, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap10, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap11, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap12, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap13, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap14, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap15, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSelectMap16, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnLeftDown, wxMouseEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnCheckboxChange, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnVelocityAttackSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnVelocityReleaseSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnVelocityVCAPeakSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnVelocityVFCPeakSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnVelocitySampleStartSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnLoad, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnSave, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnCopy, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnAmpAttackSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnAmpDecaySliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnAmpSustainSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnAmpReleaseSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnAmpAltReleaseSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterAttackSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterDecaySliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterSustainSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterReleaseSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterAltReleaseSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterCutoffSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterResonanceSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterEnvelopeAmountSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnFilterKeyboardTrackSliderChange, wxScrollEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound1, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound2, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound3, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound4, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound5, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound6, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound7, wxCommandEvent)
    KARVENNA_MAP_PANEL_HANDLER(OnUsingSound8, wxCommandEvent)

    // Shows a context menu; the toolkit's pop-up, which tests replace.
    virtual void showContextMenu(wxWindow* window, wxMenu* menu, const wxPoint& position);

    std::array<wxToggleButton*, kMapButtons> m_mapButtons{};
    wxStaticLine* m_mapButtonLine = nullptr;
    wxPanel* m_vcaGraphPanel = nullptr;
    EnvDisp* m_vcaGraph = nullptr;
    wxPanel* m_vcfGraphPanel = nullptr;
    EnvDisp* m_vcfGraph = nullptr;

    wxPanel* m_velocityPanel = nullptr;
    wxCheckBox* m_reverse = nullptr;
    wxPanel* m_vcaEnvelopePanel = nullptr;
    wxPanel* m_vcfEnvelopePanel = nullptr;
    wxPanel* m_outerPanel = nullptr;
    wxPanel* m_filterWrapperPanel = nullptr;
    wxPanel* m_filterPanel = nullptr;
    // These arrays are parallel. m_sliders[i] and m_valueFields[i] belong to the same Scaling_te
    // entry, and m_menus[i] opens on a right press of m_menuWindows[i].
    std::array<wxSlider*, SCALING_SLIDERS> m_sliders{};
    std::array<wxTextCtrl*, SCALING_SLIDERS> m_valueFields{};
    std::array<wxToggleButton*, kSoundButtons> m_soundButtons{};
    std::array<wxMenu*, MENUS> m_menus{};
    std::array<wxWindow*, MENUS> m_menuWindows{};

private:
    using ScrollHandler = void (MapPanel::*)(wxScrollEvent&);
    using CommandHandler = void (MapPanel::*)(wxCommandEvent&);
    // These lookups turn an index into a pointer to a member handler. Because the handlers are
    // virtual, a call through such a pointer still reaches a subclass's override.
    static ScrollHandler sliderHandler(unsigned slider);
    static CommandHandler mapButtonHandler(unsigned map);
    static CommandHandler soundButtonHandler(unsigned button);

    void createMapButtons(wxSizer* top);
    void createVelocityPanel();
    void createEnvelopePanel(Menu_te menu, const wxString& title, Scaling_te firstSlider);
    void createFilterBlock();
    void createFilterPanel();
    void createSoundBlock(wxSizer* outerGrid);
    // A "Load", "Save", separator, "Copy" menu for `window`, opened by its right press.
    void createContextMenu(Menu_te which, wxWindow* window, void (MapPanel::*popup)(wxMouseEvent&));
    void popup(Menu_te which, wxMouseEvent& event);
    void connectControls();
    void connectMenus(Menu_te which);
    void disconnectControls();
};

#undef KARVENNA_MAP_PANEL_HANDLER
