/*
 * Builds the preset page: a row of twelve preset buttons above a five-column grid. The grid holds
 * sunken group panels for modulation, controls, stacking, arpeggiator and MIDI, plus a sound group
 * of two map selectors with eight numbered buttons each. Each create method stores its controls in
 * members, and each group panel gets a right-click menu from createContextMenu, which keeps the
 * menu in m_menus. Once the page sizer is set, fitToContents pins the height and connectEvents
 * wires every control through connect. connect records each binding, so the destructor can
 * disconnect them all before deleting the menus.
 */
#include "layout/presetpanel.h"

#include "controls/blacktogglebutton.h"
#include "controls/label.h"
#include "controls/pagefont.h"
#include "layout/sliderevents.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// Border in pixels around most cells on the page and inside RowGrid.
constexpr int kBorder = 5;
// The minimum width of both the page and the preset row.
constexpr int kPageWidth = 980;
constexpr int kGridHeight = 452;
constexpr int kPresetRowHeight = 32;
constexpr int kChoiceWidth = 100;
constexpr int kWideChoiceWidth = 130;
constexpr int kSoundsPanelWidth = 60;
constexpr int kSoundsPanelMaxHeight = 200;
constexpr int kMapButtonMinWidth = 60;
constexpr int kSoundButtonMinWidth = 30;
// 71×4 + 72×8 = 860 pixels of buttons. With a kBorder on each side of the twelve buttons (12 × 10
// = 120), the row comes to exactly kPageWidth (980).
const int kPresetButtonWidths[PresetPanel::kPresets] = {71, 72, 71, 72, 71, 72, 72, 72, 71, 72, 72, 72};

const char* const kSplitTypeTip = "Below Split: Arpeggiator active below split point\n"
                                  "Above Split: Arpeggiator active above split point";
const char* const kMidiModeTip = "Mode 0   : SYSEX only  \n"
                                 "Mode 1   : Omni \n"
                                 "Mode 3A : Operate on Base Channel \n"
                                 "Mode 3B : Assign left Map to left Channel and right Map to right Channel \n"
                                 "Mode 4   : MIDI note on/off RX only, Sound# = Channel#\n"
                                 "- - - - Voice Expansion Modes/MIDI Overflow - - - - \n"
                                 "Mode 1.   : Omni, no voice stealing\n"
                                 "Mode 3.A: 3A, no MIDI TX outside of Channel \n"
                                 "Mode 3.B: 3B, no modulations on right Channel \n"
                                 "Mode 4.   : Mode 4, w/ local OFF";
const char* const kTransposeTip = "Transpose keyboard in semitones";
const char* const kThresholdTip =
    "Set the velocity switch threshold for VELOCITY SWITCH and VELOCITY CROSSFADE modes";
const char* const kWheelTip = "Pitch wheel range in Semitones (+/-)";

// Unlike presetFont, this size and face ignore the system settings.
wxFont titleFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma");
}

// Bold and slanted at the desktop default point size, with no face name, so the toolkit picks a
// swiss-family face.
wxFont presetFont()
{
    const int size = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    return wxFont(size, wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, wxFONTWEIGHT_BOLD, false, wxEmptyString);
}

// A tooltip is attached only when `tip` is non-null. `style` passes through to Label::create, for
// example for alignment.
wxStaticText* label(wxWindow* parent, const wxString& text, const char* tip = nullptr, long style = 0)
{
    auto* item = Label::create(parent, text, wxDefaultSize, style);
    if (tip != nullptr)
        item->SetToolTip(tip);
    return item;
}

// The label is built first and then given the bold title font, so alignment styles passed in still
// apply.
wxStaticText* title(wxWindow* parent, const wxString& text, long style = 0)
{
    wxStaticText* item = label(parent, text, nullptr, style);
    item->SetFont(titleFont());
    return item;
}

// Labelled sliders with a sunken border (the page takes the border off again).
wxSlider* slider(wxWindow* parent, int value, int min, int max, long extraStyle = 0, int width = -1)
{
    // A width of -1 leaves the toolkit's default width. wxSL_LABELS shows the value and the min
    // and max, and extraStyle can add, for example, wxSL_TOP.
    return new wxSlider(parent, wxID_ANY, value, min, max, wxDefaultPosition, wxSize(width, -1),
                        wxSL_HORIZONTAL | wxSL_LABELS | wxBORDER_SUNKEN | extraStyle);
}

wxChoice* choice(wxWindow* parent, int width, const char* tip = nullptr)
{
    // A width of -1 leaves the choice at its default width; callers that pass -1 set a minimum
    // size themselves.
    auto* item = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(width, -1));
    if (tip != nullptr)
        item->SetToolTip(tip);
    return item;
}

// A note name field as high as the choices beside it (GTK's own measure is taller
// than it draws).
wxTextCtrl* noteField(wxWindow* parent, int width, int height)
{
    // wxTE_PROCESS_ENTER makes Enter send wxEVT_TEXT_ENTER, which connectEvents binds to
    // OnSplitPoint or OnArpSplitPoint.
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, height),
                          wxTE_CENTRE | wxTE_PROCESS_ENTER);
}

wxCheckBox* checkBox(wxWindow* parent, const wxString& text)
{
    return new wxCheckBox(parent, wxID_ANY, text);
}

// A toggle button of the sound group, at least `minWidth` wide and never narrower than
// GTK draws its text.
wxToggleButton* soundGroupButton(wxWindow* parent, const wxString& text, int minWidth)
{
    auto* button = new BlackToggleButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The width is the larger of the two. A text GTK draws 50 pixels wide with a minimum of 60
    // gets 60; one 70 pixels wide gets 70.
    button->SetMinSize(wxSize(std::max(minWidth, button->GetBestSize().x), -1));
    return button;
}

wxFlexGridSizer* flexGrid(int columns)
{
    // No gaps between cells. Items fill the columns left to right and start a new row after the
    // last one, so every caller's Add order decides which cell an item lands in.
    auto* grid = new wxFlexGridSizer(columns, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

void addSpacers(wxSizer* sizer, std::initializer_list<int> heights)
{
    // Each height becomes a zero-width spacer taking one cell. In a four-column grid, {5, 0, 0, 0}
    // fills one whole row whose height is at least 5.
    for (int height : heights)
        sizer->Add(0, height, 0, 0, 0);
}

// The height a sizer gives a window without borders.
int heightOf(wxWindow* window)
{
    // The effective minimum includes any minimum size set explicitly. noteField uses this height
    // to match the choice beside it.
    return window->GetEffectiveMinSize().y;
}

// A grid whose rows each hold controls and their names: a name stands level with its
// control whatever heights GTK gives either once the page's font has taken effect (the
// page was drawn for smaller controls than GTK's; a row is as tall as its tallest), the
// rows `rowGap` pixels apart.
class RowGrid
{
public:
    // The gridbag sizer is never deleted by RowGrid: the caller must add sizer() to another sizer,
    // which then owns it.
    explicit RowGrid(int rowGap) : m_grid(new wxGridBagSizer(rowGap, 0)) {}

    // In the middle of its row (or rows), `flags` adding borders and a horizontal alignment.
    void add(wxWindow* item, int row, int column, int flags, int rows = 1)
    {
        // Vertical centring is always added, so `flags` only needs to carry the border sides and
        // the horizontal alignment. `rows` lets an item span several rows, as the rate slider
        // does.
        m_grid->Add(item, wxGBPosition(row, column), wxGBSpan(rows, 1), flags | wxALIGN_CENTER_VERTICAL, kBorder);
    }
    // At the top of the first row, as a title.
    void addTitle(wxWindow* item, int column, int flags)
    {
        // Without wxALIGN_CENTER_VERTICAL the title sits at the top of row 0, and it always spans
        // a single cell.
        m_grid->Add(item, wxGBPosition(0, column), wxGBSpan(1, 1), flags, kBorder);
    }
    // The title row `extra` pixels higher than the title (measured from its text: GTK's
    // own measure is at its default font until the page is drawn) and its borders.
    void holdTitleRow(wxStaticText* title, int extra)
    {
        // For example, a title text 13 pixels high with extra 3 gives 13 + 2×5 + 3 = 26. A
        // zero-width spacer at (0, 0) then holds row 0 at least that high.
        const int height = title->GetTextExtent(title->GetLabel()).y + 2 * kBorder + extra;
        m_grid->Add(0, height, wxGBPosition(0, 0));
    }
    wxGridBagSizer* sizer() const { return m_grid; }

private:
    wxGridBagSizer* m_grid;
};

} // namespace

// Defines each scroll handler as a call to Skip, so the event carries on to handlers further
// along.
#define KARVENNA_PRESET_SCROLL_HANDLER(NAME)                                                                           \
    void PresetPanel::NAME(wxScrollEvent& event) { event.Skip(); }
KARVENNA_PRESET_SCROLL_HANDLER(OnLFOFreqSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnLFOInitAmountSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnLFOVelocitySliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnKeyboardTransposeSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnKeyboardVelocitySwitchSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnPitchwheelSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnStackDelaySliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnStackDetuneSliderChange)
KARVENNA_PRESET_SCROLL_HANDLER(OnArpRateSliderChange)
#undef KARVENNA_PRESET_SCROLL_HANDLER

PresetPanel::PresetPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style)
{
    // The page's own menu is made first, with the right-click on the page itself bound to
    // PresetPanelOnContextMenu.
    m_pageMenu = createContextMenu(this, wxMouseEventHandler(PresetPanel::PresetPanelOnContextMenu));

    // Vertical: the preset row on top, the group grid below it.
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->SetMinSize(wxSize(kPageWidth, kGridHeight));
    page->Add(createPresetRow(), 0, 0, 0);

    // The items fill this grid two rows at a time. Row 0 holds modulation, a spacer, controls, a
    // spacer and stacking; row 1 holds arpeggiator, a spacer, MIDI, a spacer and the sound group.
    wxFlexGridSizer* groups = flexGrid(5);
    // All four growable columns have proportion 0, so they share any spare width equally. Column 4
    // (stacking over sound) keeps its minimum width.
    for (int column = 0; column < 4; ++column)
        groups->AddGrowableCol(column, 0);
    groups->SetMinSize(wxSize(kPageWidth, kGridHeight));
    groups->Add(createModulationGroup(), 1, wxALL | wxEXPAND, kBorder);
    groups->Add(0, 0, 1, wxEXPAND, 0);
    groups->Add(createControlsGroup(), 1, wxALL | wxEXPAND, kBorder);
    groups->Add(0, 0, 1, wxEXPAND, 0);
    groups->Add(createStackingGroup(), 1, wxALL | wxEXPAND, kBorder);
    groups->Add(createArpeggiatorGroup(), 1, wxALL | wxEXPAND, kBorder);
    groups->Add(0, 0, 1, wxEXPAND, 0);
    groups->Add(createMidiGroup(), 1, wxALL | wxEXPAND, kBorder);
    groups->Add(0, 0, 1, wxEXPAND, 0);
    // Unlike the bordered panels, the sound group sits centred in its cell without a border or
    // expansion.
    groups->Add(createSoundGroup(), 1, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);

    page->Add(groups, 0, 0, 0);
    // As high as its contents: GTK's menu and status bars leave the main window less room
    // than the page was drawn with, and squeezed controls cannot draw.
    SetSizer(page);
    // This must come after SetSizer, since fitToContents reads GetSizer(). It must come before
    // connectEvents, so the layout is done before any event can arrive.
    fitToContents();
    connectEvents();
}

void PresetPanel::fitToContents()
{
    // The layout alone keeps the page this high, whatever its parent offers.
    const int height = GetSizer()->CalcMin().y;
    SetMinSize(wxSize(-1, height));
    SetMaxSize(wxSize(-1, height));
    Layout();
}

PresetPanel::~PresetPanel()
{
    // Each binding recorded by connect is undone with the same source, type and handler.
    for (const Binding& binding : m_bindings)
        binding.source->Disconnect(binding.type, binding.handler, nullptr, this);
    // The panel owns every menu made by createContextMenu and deletes each one here.
    for (wxMenu* menu : m_menus)
        delete menu;
}

// ---- Building -------------------------------------------------------------------------

wxSizer* PresetPanel::createPresetRow()
{
    // The row is at least 980×32, the width matching the sum of the button widths and borders.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->SetMinSize(wxSize(kPageWidth, kPresetRowHeight));
    for (int i = 0; i < kPresets; ++i) {
        auto* button = new BlackToggleButton(this, wxID_ANY, wxString::Format("%d", i + 1), wxDefaultPosition,
                                             wxSize(kPresetButtonWidths[i], -1));
        button->SetFont(presetFont());
        PageFont::holdLineHeight(button);
        // The first two fill the row's height as well; the toolkit's buttons are as tall.
        row->Add(button, 0, wxALL | wxFIXED_MINSIZE | (i < 2 ? wxEXPAND : 0), kBorder);
        m_presetButton[i] = button;
    }
    return row;
}

wxPanel* PresetPanel::newGroupPanel()
{
    // A group panel is a child of the page, with a sunken border.
    return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
}

void PresetPanel::finishGroup(wxPanel* group, wxSizer* sizer)
{
    // The order matters: set the sizer, lay it out, then Fit sets the panel to the sizer's minimum
    // size. This is the size the page grid then sees for the group.
    group->SetSizer(sizer);
    group->Layout();
    sizer->Fit(group);
}

wxPanel* PresetPanel::createModulationGroup()
{
    // The panel is kept in a member because its context-menu handler pops the menu up on it.
    m_panel7611 = newGroupPanel();
    wxPanel* g = m_panel7611;
    // Sized to its bold text: a label that does not resize itself keeps the width of the
    // plain font and cuts the title.
    wxStaticText* heading = title(g, "Modulation", wxALIGN_CENTRE_HORIZONTAL);
    heading->SetToolTip("LFO and Target settings");
    // Frequency and initial amount range over 0..255, and velocity over -127..127. All start at 0.
    m_lfoFreqSlider = slider(g, 0, 0, 255);
    m_lfoFreqSlider->SetToolTip("0 = DC routes wheel voltage as offset to target voltage");
    m_lfoInitAmountSlider = slider(g, 0, 0, 255);
    m_lfoVelocitySlider = slider(g, 0, -127, 127);
    m_targetPitchChoice = choice(g, kChoiceWidth);
    m_targetVcfChoice = choice(g, kChoiceWidth);
    m_targetVcaChoice = choice(g, kChoiceWidth);

    // Three rows, one per slider, below the titles: each slider's name, its target's name
    // and the target's choice stand level with it. The gaps keep the group as high as it
    // was drawn.
    constexpr int kName = 0, kSlider = 1, kGap = 2, kTargetName = 3, kTarget = 4;
    // Rows 2 pixels apart. Row 0 holds the titles; rows 1 to 3 hold frequency/pitch, initial
    // amount/VCF and velocity/VCA.
    RowGrid rows(2);
    rows.addTitle(heading, kSlider, wxALL | wxALIGN_CENTER_HORIZONTAL);
    rows.addTitle(title(g, "Target"), kTarget, wxALL | wxALIGN_CENTER_HORIZONTAL);
    // The title row is held 3 pixels taller than the bold heading and its borders.
    rows.holdTitleRow(heading, 3);
    rows.add(label(g, " Frequency"), 1, kName, wxLEFT);
    rows.add(label(g, " Initial Amnt ", "Set level of modulation independent from Wheel position"), 2, kName,
             wxLEFT | wxRIGHT);
    rows.add(label(g, " Velocity", "Control level of modulation by keyboard velocity"), 3, kName, wxLEFT);
    rows.add(m_lfoFreqSlider, 1, kSlider, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_RIGHT);
    rows.add(m_lfoInitAmountSlider, 2, kSlider, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_RIGHT);
    rows.add(m_lfoVelocitySlider, 3, kSlider, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_RIGHT);
    // A 24-pixel-wide spacer in the gap column keeps the sliders apart from the target names.
    rows.sizer()->Add(24, 0, wxGBPosition(1, kGap));
    rows.add(label(g, "Pitch", "Vibrato", wxALIGN_RIGHT), 1, kTargetName, wxLEFT | wxRIGHT | wxALIGN_RIGHT);
    rows.add(label(g, "VCF"), 2, kTargetName, wxRIGHT | wxALIGN_RIGHT);
    rows.add(label(g, "VCA"), 3, kTargetName, wxLEFT | wxRIGHT | wxALIGN_RIGHT);
    rows.add(m_targetPitchChoice, 1, kTarget, wxLEFT | wxRIGHT);
    rows.add(m_targetVcfChoice, 2, kTarget, wxLEFT | wxRIGHT);
    rows.add(m_targetVcaChoice, 3, kTarget, wxLEFT | wxRIGHT);
    // The target names take the width the group has to spare.
    rows.sizer()->AddGrowableCol(kTargetName);

    // The row grid is wrapped in a flex grid so it gets a 10-pixel right border inside the panel.
    wxFlexGridSizer* grid = flexGrid(5);
    grid->Add(rows.sizer(), 1, wxRIGHT | wxEXPAND, 10);
    finishGroup(g, grid);
    // A right-click on the modulation panel pops up m_modulationMenu through
    // m_panel7611OnContextMenu.
    m_modulationMenu = createContextMenu(g, wxMouseEventHandler(PresetPanel::m_panel7611OnContextMenu));
    return g;
}

wxPanel* PresetPanel::createControlsGroup()
{
    m_panel764 = newGroupPanel();
    wxPanel* g = m_panel764;
    // Four columns: a name and a control, then another name and control. The first row is the
    // header: an empty label, an empty title, the "Controls" title and another empty label.
    wxFlexGridSizer* grid = flexGrid(4);
    grid->Add(label(g, ""), 0, wxALL, kBorder);
    grid->Add(title(g, ""), 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(title(g, "Controls"), 0, wxALL | wxALIGN_RIGHT, kBorder);
    grid->Add(label(g, ""), 0, wxALL, kBorder);

    grid->Add(label(g, " Left Map"), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
    m_leftMapChoice = choice(g, kChoiceWidth);
    // wxALIGN_BOTTOM puts the choice at the bottom of its row rather than centred beside its name.
    grid->Add(m_leftMapChoice, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM, kBorder);
    grid->Add(label(g, "Kyb Mode"), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    m_kybModeChoice = choice(g, kWideChoiceWidth);
    grid->Add(m_kybModeChoice, 0, wxALL | wxALIGN_BOTTOM, kBorder);

    grid->Add(label(g, " Right Map"), 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    m_rightMapChoice = choice(g, kChoiceWidth);
    grid->Add(m_rightMapChoice, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM, kBorder);
    grid->Add(label(g, "Split Point"), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL,
              kBorder);
    // The field is as tall as the right map choice next to it, measured through heightOf.
    m_splitPointText = noteField(g, kWideChoiceWidth, heightOf(m_rightMapChoice));
    grid->Add(m_splitPointText, 0, wxALL, kBorder);

    grid->Add(label(g, " Key Transpose", kTransposeTip), 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL,
              kBorder);
    // Transpose ranges over -12..12, starting at 0.
    m_keyboardTransposeSlider = slider(g, 0, -12, 12);
    m_keyboardTransposeSlider->SetToolTip(kTransposeTip);
    grid->Add(m_keyboardTransposeSlider, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM | wxALIGN_CENTER_HORIZONTAL,
              kBorder);
    // An empty label fills the name column so the check box lands in the fourth column.
    grid->Add(label(g, ""), 0, wxALL, kBorder);
    m_dynamicAllocationCheck = checkBox(g, " Dynamic Allocation");
    grid->Add(m_dynamicAllocationCheck, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);

    grid->Add(label(g, " Velocity Thres.", kThresholdTip), 0, wxLEFT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);
    // The threshold ranges over 0..127 and starts at 63.
    m_keyboardVelocitySwitchSlider = slider(g, 63, 0, 127);
    m_keyboardVelocitySwitchSlider->SetToolTip(kThresholdTip);
    grid->Add(m_keyboardVelocitySwitchSlider, 0,
              wxLEFT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM | wxALIGN_CENTER_HORIZONTAL, kBorder);
    grid->Add(label(g, "Wheel", kWheelTip), 0, wxLEFT | wxTOP | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    // The wheel range is 0..4, and the slider is 130 pixels wide, matching the wide choices in
    // this column.
    m_pitchwheelSlider = slider(g, 0, 0, 4, 0, kWideChoiceWidth);
    m_pitchwheelSlider->SetToolTip(kWheelTip);
    grid->Add(m_pitchwheelSlider, 0, wxALL, kBorder);

    // A 0×5 spacer starts a new row below the last one.
    grid->Add(0, 5, 1, wxEXPAND, 0);
    finishGroup(g, grid);
    m_controlsMenu = createContextMenu(g, wxMouseEventHandler(PresetPanel::m_panel764OnContextMenu));
    return g;
}

wxPanel* PresetPanel::createStackingGroup()
{
    m_panel25 = newGroupPanel();
    wxPanel* g = m_panel25;
    // Three columns: a 40-pixel spacer, the content, and a 20-pixel spacer that grows (proportion
    // 1) to absorb spare width.
    wxFlexGridSizer* grid = flexGrid(3);
    grid->Add(40, 0, 0, 0, 0);
    grid->Add(title(g, "Stacking  "), 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, kBorder);
    grid->Add(20, 0, 1, wxEXPAND, 0);

    grid->Add(label(g, " Voices"), 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    // Made at the default width, then held to at least kChoiceWidth through its minimum size.
    m_voicesChoice = choice(g, -1);
    m_voicesChoice->SetMinSize(wxSize(kChoiceWidth, -1));
    grid->Add(m_voicesChoice, 0, wxALL, kBorder);
    grid->Add(0, 0, 0, 0, 0);

    // A 0×25 spacer in the first column gives the enable box's row its height.
    grid->Add(0, 25, 0, 0, 0);
    m_stackingEnableCheck = checkBox(g, " Stacking enable");
    grid->Add(m_stackingEnableCheck, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(0, 0, 0, 0, 0);

    grid->Add(label(g, " Delay"), 0, wxLEFT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);
    // Delay ranges over 0..127 and detune over 0..63, both starting at 0.
    m_stackDelaySlider = slider(g, 0, 0, 127);
    grid->Add(m_stackDelaySlider, 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, 0);

    grid->Add(label(g, " Detune"), 0, wxLEFT | wxTOP | wxALIGN_CENTER_VERTICAL, kBorder);
    m_stackDetuneSlider = slider(g, 0, 0, 63);
    grid->Add(m_stackDetuneSlider, 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);

    finishGroup(g, grid);
    m_stackingMenu = createContextMenu(g, wxMouseEventHandler(PresetPanel::m_panel25OnContextMenu));
    return g;
}

wxPanel* PresetPanel::createArpeggiatorGroup()
{
    m_panel26 = newGroupPanel();
    wxPanel* g = m_panel26;
    // wxALIGN_RIGHT is passed to the label's style; the grid cell then centres it horizontally.
    wxStaticText* heading = title(g, "Arpeggiator", wxALIGN_RIGHT);
    m_arpModeChoice = choice(g, kChoiceWidth);
    m_arpOctavesChoice = choice(g, kChoiceWidth);
    m_arpRepeatsChoice = choice(g, kChoiceWidth);
    m_arpLatchChoice = choice(g, kChoiceWidth);
    // The split point field takes the default width and the mode choice's height, so it matches
    // the choices in the rows beside it.
    m_arpSplitPointText = noteField(g, -1, heightOf(m_arpModeChoice));
    m_arpSplitTypeChoice = choice(g, kChoiceWidth, kSplitTypeTip);
    // Rate ranges over 0..199 and starts at 1. wxSL_TOP puts the slider's labels above its track.
    m_arpRateSlider = slider(g, 1, 0, 199, wxSL_TOP);
    m_arpRateSlider->SetToolTip("0 synchronizes the Arpeggiator to the MIDI Clock");
    m_arpEnableCheck = checkBox(g, " Arp enable");

    // Four rows, one per choice of the second column, below the title: the names of the
    // first column stand level with their choices, the split point and split type on the
    // first two rows, the rate slider over the last two (its track, and its name, on the
    // first of them), the enable box below. The gaps keep the group as high as it was drawn.
    constexpr int kChoiceName = 0, kChoice = 1, kOtherName = 2, kOther = 3;
    // Rows 1 pixel apart.
    RowGrid rows(1);
    rows.addTitle(heading, kChoice, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL);
    rows.holdTitleRow(heading, 2);
    wxStaticText* modeName = label(g, " Arp Mode");
    // 55 pixels, or the text's own width where the page's font is wider (measured from
    // the text: GTK's own measure is at its default font until the page is drawn).
    modeName->SetInitialSize(wxSize(std::max(55, modeName->GetTextExtent(modeName->GetLabel()).x), -1));
    rows.add(modeName, 1, kChoiceName, wxALL);
    rows.add(label(g, " Octaves"), 2, kChoiceName, wxALL);
    rows.add(label(g, " Repeats"), 3, kChoiceName, wxALL);
    rows.add(label(g, " Arp Latch"), 4, kChoiceName, wxALL);
    rows.add(m_arpModeChoice, 1, kChoice, wxALL | wxALIGN_CENTER_HORIZONTAL);
    rows.add(m_arpOctavesChoice, 2, kChoice, wxLEFT | wxTOP | wxBOTTOM);
    rows.add(m_arpRepeatsChoice, 3, kChoice, wxALL);
    rows.add(m_arpLatchChoice, 4, kChoice, wxALL);
    rows.add(label(g, "Split Point"), 1, kOtherName, wxALL | wxALIGN_RIGHT);
    rows.add(label(g, "Split Type"), 2, kOtherName, wxALL | wxALIGN_RIGHT);
    rows.add(label(g, "Rate"), 3, kOtherName, wxLEFT | wxRIGHT | wxALIGN_RIGHT);
    rows.add(m_arpSplitPointText, 1, kOther, wxALL | wxALIGN_CENTER_HORIZONTAL);
    rows.add(m_arpSplitTypeChoice, 2, kOther, wxALL | wxALIGN_CENTER_HORIZONTAL);
    // The last argument spans the slider over rows 3 and 4, beside the repeats and latch choices.
    rows.add(m_arpRateSlider, 3, kOther, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 2);
    // Added directly, not through add, so it gets no vertical centring and a 4-pixel border, and
    // it expands to fill its cell in row 5.
    rows.sizer()->Add(m_arpEnableCheck, wxGBPosition(5, kOther), wxGBSpan(1, 1),
                      wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 4);

    wxFlexGridSizer* grid = flexGrid(4);
    grid->Add(rows.sizer(), 1, wxRIGHT | wxEXPAND, 10);
    finishGroup(g, grid);
    m_arpeggiatorMenu = createContextMenu(g, wxMouseEventHandler(PresetPanel::m_panel26OnContextMenu));
    return g;
}

wxPanel* PresetPanel::createMidiGroup()
{
    m_panel27 = newGroupPanel();
    wxPanel* g = m_panel27;
    // Four columns. The header row holds an empty label, an empty title, "MIDI" and a
    // 10-pixel-high spacer; the spacers below then add a row at least 5 high.
    wxFlexGridSizer* grid = flexGrid(4);
    grid->Add(label(g, ""), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    grid->Add(title(g, ""), 0, wxTOP | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(title(g, "MIDI"), 0, wxTOP, kBorder);
    grid->Add(0, 10, 1, wxEXPAND, 0);
    addSpacers(grid, {5, 0, 0, 0});

    // Each row: a channel or mode choice with its name, then the RX and TX boxes.
    const auto addRow = [&](const char* name, wxChoice*& choiceItem, const char* tip, wxCheckBox*& rx,
                            const char* rxText, wxCheckBox*& tx, const char* txText) {
        // Each call fills exactly one four-column row: name, choice, RX box, TX box.
        grid->Add(label(g, name), 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        choiceItem = choice(g, kChoiceWidth, tip);
        grid->Add(choiceItem, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        rx = checkBox(g, rxText);
        grid->Add(rx, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        tx = checkBox(g, txText);
        grid->Add(tx, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    };
    addRow(" Left Channel", m_leftChannelChoice, "Base or Left Channel", m_rxModWheelCheck, "RX Mod Wheel",
           m_txModWheelCheck, "TX Mod Wheel");
    // One spacer row between channel rows; only its second cell has height (10).
    addSpacers(grid, {0, 10, 0, 0});
    addRow(" Right Channel", m_rightChannelChoice, "Right Channel (Modes 3A only)", m_rxPitchWheelCheck,
           "RX Pitch Wheel", m_txPitchWheelCheck, "TX Pitch Wheel");
    addSpacers(grid, {0, 10, 0, 0});
    addRow(" MIDI Mode", m_midiModeChoice, kMidiModeTip, m_rxPrgChangeCheck, "RX Prg Change", m_txPrgChangeCheck,
           "TX Prg Change");
    // 10 rather than 16 pixels: with GTK's taller rows the page keeps its height.
    addSpacers(grid, {0, 10, 0, 0});

    // An empty label 8 pixels high takes the name column, so the pressure name lands in the choice
    // column.
    grid->Add(Label::create(g, "", wxSize(-1, 8)), 0, 0, 0);
    grid->Add(label(g, "Pressure as Mod Wheel"), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
    m_rxPressureCheck = checkBox(g, "RX Pressure");
    grid->Add(m_rxPressureCheck, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    m_txPressureCheck = checkBox(g, "TX Pressure");
    // Proportion 1 in the last cell of the last row.
    grid->Add(m_txPressureCheck, 1, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kBorder);

    finishGroup(g, grid);
    m_midiMenu = createContextMenu(g, wxMouseEventHandler(PresetPanel::m_panel27OnContextMenu));
    return g;
}

wxSizer* PresetPanel::createSoundGroup()
{
    // Two columns. The first row, a 0×0 and a 0×8 spacer, pushes the panels 8 pixels down. The
    // second row starts with a 10-pixel-wide spacer, so the panels are indented 10 pixels.
    wxFlexGridSizer* group = flexGrid(2);
    group->Add(0, 0, 0, 0, 0);
    group->Add(0, 8, 0, wxEXPAND, 0);
    group->Add(10, 0, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    // Three columns: the left panel, a 10-pixel spacer and the right panel. Columns 0 and 2 and
    // row 0 are growable.
    wxFlexGridSizer* panels = flexGrid(3);
    panels->AddGrowableCol(0, 0);
    panels->AddGrowableCol(2, 0);
    panels->AddGrowableRow(0, 0);
    // firstSound 0 gives the left panel sounds 1..8. The right panel, with firstSound 8, gets
    // 9..16 and a maximum height of kSoundsPanelMaxHeight (200).
    m_leftSoundsPanel = createSoundsPanel(m_leftMapSelector, "Map 1", "Push to go to left Map", 0,
                                          wxSize(kSoundsPanelWidth, -1));
    panels->Add(m_leftSoundsPanel, 0, wxALIGN_RIGHT, 0);
    panels->Add(10, 0, 0, 0, 0);
    m_rightSoundsPanel = createSoundsPanel(m_rightMapSelector, "Map 9", "Push to go to right Map", 8,
                                           wxSize(kSoundsPanelWidth, kSoundsPanelMaxHeight));
    panels->Add(m_rightSoundsPanel, 1, 0, 0);
    // A 0×0 spacer starts a second row of the panels grid.
    panels->Add(0, 0, 0, 0, 0);
    group->Add(panels, 0, wxALIGN_RIGHT, 0);
    return group;
}

wxPanel* PresetPanel::createSoundsPanel(wxToggleButton*& mapSelector, const wxString& mapLabel, const wxString& tip,
                                        int firstSound, const wxSize& maxSize)
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kSoundsPanelWidth, -1),
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // A 1-pixel spacer sits above the map button.
    column->Add(0, 1, 0, 0, 0);
    mapSelector = soundGroupButton(panel, mapLabel, kMapButtonMinWidth);
    mapSelector->SetToolTip(tip);
    column->Add(mapSelector, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, kBorder);

    // Two columns of four rows each, and every row shares spare height equally.
    wxFlexGridSizer* buttons = flexGrid(2);
    for (int row = 0; row < 4; ++row)
        buttons->AddGrowableRow(row, 0);
    // Each button's cell, by its place 0..7 on the panel.
    const auto cellOf = [firstSound](int place) -> std::pair<int, int> {
        const int number = firstSound + place + 1;
        if (number <= 6)
            return {1, wxBOTTOM | wxEXPAND};
        if (number <= 9)
            return {1, wxEXPAND};
        if (number == 10)
            return {0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL};
        return {1, wxTOP | wxEXPAND};
    };
    for (int place = 0; place < 8; ++place) {
        const int sound = firstSound + place;
        wxToggleButton* button = soundGroupButton(panel, wxString::Format("%d", sound + 1), kSoundButtonMinWidth);
        const auto [proportion, flags] = cellOf(place);
        buttons->Add(button, proportion, flags, kBorder);
        // Indices 0..15 across both panels; button "n" is m_usingSound[n - 1].
        m_usingSound[sound] = button;
    }
    column->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL, 0);
    panel->SetSizer(column);
    // Two of GTK's narrowest buttons side by side need more than 60 pixels.
    const int width = std::max(kSoundsPanelWidth, column->CalcMin().x);
    panel->SetInitialSize(wxSize(width, -1));
    // A height of -1 from the left panel leaves its height unlimited, while the right panel stops
    // at 200.
    panel->SetMaxSize(wxSize(width, maxSize.y));
    panel->Layout();
    return panel;
}

// ---- Context menus ----------------------------------------------------------------------

wxMenu* PresetPanel::createContextMenu(wxWindow* owner, wxObjectEventFunction onRightPress)
{
    // The order Load, Save, separator, Copy is the order connectMenu relies on when it pairs items
    // with OnLoad, OnSave and OnCopy.
    auto* menu = new wxMenu();
    menu->Append(wxID_ANY, "Load", wxEmptyString, wxITEM_NORMAL);
    menu->Append(wxID_ANY, "Save", wxEmptyString, wxITEM_NORMAL);
    menu->AppendSeparator();
    menu->Append(wxID_ANY, "Copy", wxEmptyString, wxITEM_NORMAL);
    m_menus.push_back(menu);
    // A right press on `owner` runs the handler on the page. The menu pointer is returned for the
    // matching handler to pop up.
    owner->Connect(wxEVT_RIGHT_DOWN, onRightPress, nullptr, this);
    return menu;
}

void PresetPanel::popUp(wxWindow* owner, wxMenu* menu, const wxMouseEvent& event)
{
    // The click position comes from the event raised on `owner`, so it is in the owner's
    // coordinates, where PopupMenu places the menu.
    owner->PopupMenu(menu, event.GetPosition());
}

void PresetPanel::PresetPanelOnContextMenu(wxMouseEvent& event)
{
    popUp(this, m_pageMenu, event);
}

void PresetPanel::m_panel7611OnContextMenu(wxMouseEvent& event)
{
    popUp(m_panel7611, m_modulationMenu, event);
}

void PresetPanel::m_panel764OnContextMenu(wxMouseEvent& event)
{
    popUp(m_panel764, m_controlsMenu, event);
}

void PresetPanel::m_panel25OnContextMenu(wxMouseEvent& event)
{
    popUp(m_panel25, m_stackingMenu, event);
}

void PresetPanel::m_panel26OnContextMenu(wxMouseEvent& event)
{
    popUp(m_panel26, m_arpeggiatorMenu, event);
}

void PresetPanel::m_panel27OnContextMenu(wxMouseEvent& event)
{
    popUp(m_panel27, m_midiMenu, event);
}

// ---- Events -------------------------------------------------------------------------------

#define KARVENNA_PRESET_SELECT_HANDLERS                                                                                \
    {                                                                                                                  \
        wxCommandEventHandler(PresetPanel::OnSelectPreset1), wxCommandEventHandler(PresetPanel::OnSelectPreset2),      \
            wxCommandEventHandler(PresetPanel::OnSelectPreset3), wxCommandEventHandler(PresetPanel::OnSelectPreset4),  \
            wxCommandEventHandler(PresetPanel::OnSelectPreset5), wxCommandEventHandler(PresetPanel::OnSelectPreset6),  \
            wxCommandEventHandler(PresetPanel::OnSelectPreset7), wxCommandEventHandler(PresetPanel::OnSelectPreset8),  \
            wxCommandEventHandler(PresetPanel::OnSelectPreset9), wxCommandEventHandler(PresetPanel::OnSelectPreset10), \
            wxCommandEventHandler(PresetPanel::OnSelectPreset11), wxCommandEventHandler(PresetPanel::OnSelectPreset12) \
    }

#define KARVENNA_USING_SOUND_HANDLERS                                                                                  \
    {                                                                                                                  \
        wxCommandEventHandler(PresetPanel::OnUsingSound1), wxCommandEventHandler(PresetPanel::OnUsingSound2),          \
            wxCommandEventHandler(PresetPanel::OnUsingSound3), wxCommandEventHandler(PresetPanel::OnUsingSound4),      \
            wxCommandEventHandler(PresetPanel::OnUsingSound5), wxCommandEventHandler(PresetPanel::OnUsingSound6),      \
            wxCommandEventHandler(PresetPanel::OnUsingSound7), wxCommandEventHandler(PresetPanel::OnUsingSound8),      \
            wxCommandEventHandler(PresetPanel::OnUsingSound9), wxCommandEventHandler(PresetPanel::OnUsingSound10),     \
            wxCommandEventHandler(PresetPanel::OnUsingSound11), wxCommandEventHandler(PresetPanel::OnUsingSound12),    \
            wxCommandEventHandler(PresetPanel::OnUsingSound13), wxCommandEventHandler(PresetPanel::OnUsingSound14),    \
            wxCommandEventHandler(PresetPanel::OnUsingSound15), wxCommandEventHandler(PresetPanel::OnUsingSound16)     \
    }

// Every connection made here is recorded, so the destructor can undo it with identical arguments.
void PresetPanel::connect(wxEvtHandler* source, wxEventType type, wxObjectEventFunction handler)
{
    source->Connect(type, handler, nullptr, this);
    m_bindings.push_back({source, type, handler});
}

void PresetPanel::connectSlider(wxSlider* item, wxObjectEventFunction handler)
{
    // Each event type in kSliderScrollEvents reaches the same handler, so one handler serves all
    // of the slider's movements.
    for (wxEventType type : kSliderScrollEvents)
        connect(item, type, handler);
}

void PresetPanel::connectMenu(wxMenu* menu)
{
    // Menu items report to the page, whichever window popped the menu up.
    const wxObjectEventFunction handlers[] = {wxCommandEventHandler(PresetPanel::OnLoad),
                                              wxCommandEventHandler(PresetPanel::OnSave),
                                              wxCommandEventHandler(PresetPanel::OnCopy)};
    int next = 0;
    // For Load, Save, separator, Copy, the separator is skipped and `next` runs 0, 1, 2. The items
    // are matched by their IDs on the page.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            Connect(item->GetId(), wxEVT_MENU, handlers[next++]);
}

void PresetPanel::connectEvents()
{
    // Static tables: index i gives OnSelectPreset(i + 1) and OnUsingSound(i + 1).
    static const wxObjectEventFunction selectPreset[kPresets] = KARVENNA_PRESET_SELECT_HANDLERS;
    static const wxObjectEventFunction usingSound[kSoundButtons] = KARVENNA_USING_SOUND_HANDLERS;
    const wxObjectEventFunction comboChanged = wxCommandEventHandler(PresetPanel::OnComboChanged);
    const wxObjectEventFunction checkboxChange = wxCommandEventHandler(PresetPanel::OnCheckboxChange);

    connectMenu(m_pageMenu);
    // Preset button i reports to selectPreset[i], so button "1" goes to OnSelectPreset1.
    for (int i = 0; i < kPresets; ++i)
        connect(m_presetButton[i], wxEVT_TOGGLEBUTTON, selectPreset[i]);

    connectSlider(m_lfoFreqSlider, wxScrollEventHandler(PresetPanel::OnLFOFreqSliderChange));
    connectSlider(m_lfoInitAmountSlider, wxScrollEventHandler(PresetPanel::OnLFOInitAmountSliderChange));
    connectSlider(m_lfoVelocitySlider, wxScrollEventHandler(PresetPanel::OnLFOVelocitySliderChange));
    for (wxChoice* item : {m_targetPitchChoice, m_targetVcfChoice, m_targetVcaChoice})
        connect(item, wxEVT_CHOICE, comboChanged);
    connectMenu(m_modulationMenu);

    connect(m_leftMapChoice, wxEVT_CHOICE, wxCommandEventHandler(PresetPanel::OnLeftMapSelect));
    connect(m_kybModeChoice, wxEVT_CHOICE, comboChanged);
    connect(m_rightMapChoice, wxEVT_CHOICE, wxCommandEventHandler(PresetPanel::OnRightMapSelect));
    connect(m_splitPointText, wxEVT_TEXT_ENTER, wxCommandEventHandler(PresetPanel::OnSplitPoint));
    connectSlider(m_keyboardTransposeSlider, wxScrollEventHandler(PresetPanel::OnKeyboardTransposeSliderChange));
    connect(m_dynamicAllocationCheck, wxEVT_CHECKBOX, checkboxChange);
    connectSlider(m_keyboardVelocitySwitchSlider,
                  wxScrollEventHandler(PresetPanel::OnKeyboardVelocitySwitchSliderChange));
    connectSlider(m_pitchwheelSlider, wxScrollEventHandler(PresetPanel::OnPitchwheelSliderChange));
    connectMenu(m_controlsMenu);

    connect(m_voicesChoice, wxEVT_CHOICE, comboChanged);
    connect(m_stackingEnableCheck, wxEVT_CHECKBOX, checkboxChange);
    connectSlider(m_stackDelaySlider, wxScrollEventHandler(PresetPanel::OnStackDelaySliderChange));
    connectSlider(m_stackDetuneSlider, wxScrollEventHandler(PresetPanel::OnStackDetuneSliderChange));
    connectMenu(m_stackingMenu);

    for (wxChoice* item : {m_arpModeChoice, m_arpOctavesChoice, m_arpRepeatsChoice, m_arpLatchChoice})
        connect(item, wxEVT_CHOICE, comboChanged);
    connect(m_arpSplitPointText, wxEVT_TEXT_ENTER, wxCommandEventHandler(PresetPanel::OnArpSplitPoint));
    connect(m_arpSplitTypeChoice, wxEVT_CHOICE, comboChanged);
    connectSlider(m_arpRateSlider, wxScrollEventHandler(PresetPanel::OnArpRateSliderChange));
    connect(m_arpEnableCheck, wxEVT_CHECKBOX, checkboxChange);
    connectMenu(m_arpeggiatorMenu);

    for (wxChoice* item : {m_leftChannelChoice, m_rightChannelChoice, m_midiModeChoice})
        connect(item, wxEVT_CHOICE, comboChanged);
    for (wxCheckBox* item : {m_rxModWheelCheck, m_txModWheelCheck, m_rxPitchWheelCheck, m_txPitchWheelCheck,
                             m_rxPrgChangeCheck, m_txPrgChangeCheck, m_rxPressureCheck, m_txPressureCheck})
        connect(item, wxEVT_CHECKBOX, checkboxChange);
    connectMenu(m_midiMenu);

    // The left map selector and sounds 1..8 are connected first, then the right selector and
    // sounds 9..kSoundButtons. Both ranges index the same table.
    connect(m_leftMapSelector, wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetPanel::OnLeftMapSelector));
    for (int k = 0; k < 8; ++k)
        connect(m_usingSound[k], wxEVT_TOGGLEBUTTON, usingSound[k]);
    connect(m_rightMapSelector, wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetPanel::OnRightMapSelector));
    for (int k = 8; k < kSoundButtons; ++k)
        connect(m_usingSound[k], wxEVT_TOGGLEBUTTON, usingSound[k]);
}

#undef KARVENNA_PRESET_SELECT_HANDLERS
#undef KARVENNA_USING_SOUND_HANDLERS
