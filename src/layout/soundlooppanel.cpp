#include "layout/soundlooppanel.h"

#include "controls/label.h"
#include "controls/pagefont.h"

#include "controls/wavedisp.h"

#include <algorithm>
#include <initializer_list>
#include <vector>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kBorder = 5;
constexpr int kColumnsPerGroup = 6;
// The design's space between two rows of point groups: each cell's border above and below.
constexpr int kDesignRowSpacing = 2 * kBorder;
const wxSize kWaveViewPanelSize(SoundLoopPanel::kWaveViewPanelWidth, 300);
const wxSize kWaveViewSize(950, 185);
constexpr int kPointFieldWidth = 80;
constexpr int kArrowButtonWidth = 30;
// The widest point a field must show has six digits: a slot holds 526,336 words.
constexpr int kWidestPoint = 999999;
constexpr int kFieldWidth = 80;
constexpr int kPlayModeWidth = 95;
constexpr int kSliderWidth = 80;
const wxSize kPlayButtonSize(63, 20);
constexpr int kVelocityStartMinimum = -127;
constexpr int kVelocityStartMaximum = 127;
constexpr int kTuneMaximum = 22;

const char* const kPointLabels[SoundLoopPanel::kPointGroups] = {
    " Start Address", "Sustain Loop Start", "Release Loop Start", "End Address", "   Sustain Loop End",
    "Release Loop End",
};
const char* const kArrowLabels[4] = {"<<", "<", ">", ">>"};
const wxEventTypeTag<wxScrollEvent> kSliderEvents[] = {
    wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
};
const char* const kPlayModeTip = "This affects the preview of Samples only - not a parameter of the Soundset";

// Until a window is first shown the toolkit measures it in its own default font. Texts are
// measured here in the font they will be drawn with, so a larger window font clips none.
wxStaticText* createLabel(wxWindow* parent, const char* text)
{
    auto* label = Label::create(parent, text);
    label->SetMinSize(wxSize(std::max(label->GetBestSize().x, label->GetTextExtent(text).x), -1));
    return label;
}

// A field at least `width` wide that shows the longest of `texts` whole.
wxTextCtrl* createField(wxWindow* parent, int width, std::initializer_list<const char*> texts)
{
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0);
    for (const char* text : texts)
        width = std::max(width, field->GetSizeFromTextSize(field->GetTextExtent(text).x).x);
    field->SetMinSize(wxSize(width, -1));
    return field;
}

// A check box with its text left of the box.
wxCheckBox* createSwitch(wxWindow* parent, const char* text)
{
    return new wxCheckBox(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}

// Wide enough for six digits beside the toolkit's two buttons. The toolkit measures a
// field by the digits of its range's bounds and takes no less room than that; until the
// field is first shown it measures them in its own default font, so the digits' share is
// scaled to the font the field will draw with.
int sixDigitFieldWidth(wxSpinCtrl* spin)
{
    const int minimum = spin->GetMin();
    const int maximum = spin->GetMax();
    spin->SetRange(0, kWidestPoint);
    spin->InvalidateBestSize();
    const int measured = spin->GetBestSize().x;
    spin->SetRange(minimum, maximum);
    spin->InvalidateBestSize();
    const wxFont toolkitFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxString digits = wxString::Format("%d", kWidestPoint);
    int digitsMeasured = 0;
    int digitsDrawn = 0;
    spin->GetTextExtent(digits, &digitsMeasured, nullptr, nullptr, nullptr, &toolkitFont);
    spin->GetTextExtent(digits, &digitsDrawn, nullptr);
    return std::max({kPointFieldWidth, measured, measured - digitsMeasured + digitsDrawn});
}

// The width a cell takes in a grid: its window's or spacer's least width and its borders.
int cellWidth(const wxSizerItem& item)
{
    const int flags = item.GetFlag();
    const int borders = ((flags & wxLEFT) != 0 ? item.GetBorder() : 0) + ((flags & wxRIGHT) != 0 ? item.GetBorder() : 0);
    const wxWindow* window = item.GetWindow();
    return (window != nullptr ? window->GetEffectiveMinSize().x : item.GetMinSize().x) + borders;
}
} // namespace

const SoundCommandMenu::Handlers<SoundLoopPanel>& SoundLoopPanel::commandHandlers()
{
    static const SoundCommandMenu::Handlers<SoundLoopPanel> handlers = {
        &SoundLoopPanel::OnLoad,     &SoundLoopPanel::OnSave,          &SoundLoopPanel::OnGetSound,
        &SoundLoopPanel::OnGetSoundParam, &SoundLoopPanel::OnCopy,     &SoundLoopPanel::OnCopyParamToAll,
        &SoundLoopPanel::OnDeleteSound, &SoundLoopPanel::OnImport,     &SoundLoopPanel::OnExport,
        &SoundLoopPanel::OnWaveGen,  &SoundLoopPanel::OnPurge,
    };
    return handlers;
}

const std::array<SoundLoopPanel::GroupHandlers, SoundLoopPanel::kPointGroups>& SoundLoopPanel::groupHandlers()
{
    static const std::array<GroupHandlers, kPointGroups> handlers = {{
        {&SoundLoopPanel::OnStartPoint,
         {&SoundLoopPanel::OnMoveStartPointBackward10, &SoundLoopPanel::OnMoveStartPointBackward1,
          &SoundLoopPanel::OnMoveStartPointForward1, &SoundLoopPanel::OnMoveStartPointForward10}},
        {&SoundLoopPanel::OnSustainLoopStart,
         {&SoundLoopPanel::OnMoveSustainStartPointBackward10, &SoundLoopPanel::OnMoveSustainStartPointBackward1,
          &SoundLoopPanel::OnMoveSustainStartPointForward1, &SoundLoopPanel::OnMoveSustainStartPointForward10}},
        {&SoundLoopPanel::OnReleaseLoopStart,
         {&SoundLoopPanel::OnMoveReleaseStartPointBackward10, &SoundLoopPanel::OnMoveReleaseStartPointBackward1,
          &SoundLoopPanel::OnMoveReleaseStartPointForward1, &SoundLoopPanel::OnMoveReleaseStartPointForward10}},
        {&SoundLoopPanel::OnEndPoint,
         {&SoundLoopPanel::OnMoveEndPointBackward10, &SoundLoopPanel::OnMoveEndPointBackward1,
          &SoundLoopPanel::OnMoveEndPointForward1, &SoundLoopPanel::OnMoveEndPointForward10}},
        {&SoundLoopPanel::OnSustainLoopEnd,
         {&SoundLoopPanel::OnMoveSustainEndPointBackward10, &SoundLoopPanel::OnMoveSustainEndPointBackward1,
          &SoundLoopPanel::OnMoveSustainEndPointForward1, &SoundLoopPanel::OnMoveSustainEndPointForward10}},
        {&SoundLoopPanel::OnReleaseLoopEnd,
         {&SoundLoopPanel::OnMoveReleaseEndPointBackward10, &SoundLoopPanel::OnMoveReleaseEndPointBackward1,
          &SoundLoopPanel::OnMoveReleaseEndPointForward1, &SoundLoopPanel::OnMoveReleaseEndPointForward10}},
    }};
    return handlers;
}

SoundLoopPanel::SoundLoopPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    SetMinSize(wxSize(-1, kPageHeight));
    SetMaxSize(wxSize(-1, kPageHeight));
    // One column; a declared row count would have to match the five items.
    auto* page = new wxFlexGridSizer(0, 1, 0, 0);
    page->AddGrowableRow(1, 0);
    page->AddGrowableRow(2, 0);
    page->SetFlexibleDirection(wxBOTH);
    page->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    page->Add(createWaveViewPanel(), 1, wxEXPAND, kBorder);
    page->Add(0, 0, 1, 0, kBorder);
    page->Add(createPointsPanel(), 1, wxEXPAND | wxALL, kBorder);
    page->Add(0, 0, 1, 0, kBorder);
    page->Add(createSettingsPanel(), 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizer(page);
    fitPageHeight();
    Layout();

    m_pageMenu = std::make_unique<Menu>(*this, *this, this, commandHandlers());
    connectControls(true);
    // The labels are measured again in the page's font once drawn (the fields, spin
    // controls and buttons hold their size), and the point groups take a row of three
    // where they now fit, if need be with their labels only as wide as their text.
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] {
        PageFont::remeasureLabels(this);
        layOutPointGroupsInPageWidth();
        if (m_groupsPerRow < kPointGroups / 2 && narrowPointLabelsToText())
            layOutPointGroupsInPageWidth();
        fitPageHeight();
        PageFont::fitAround(this);
    });
}

SoundLoopPanel::~SoundLoopPanel()
{
    connectControls(false);
}

wxWindow* SoundLoopPanel::createWaveViewPanel()
{
    m_wavedisp_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, kWaveViewPanelSize, wxTAB_TRAVERSAL);
    m_wavedisp_panel->SetMinSize(wxSize(kWaveViewPanelWidth, -1));
    m_wavedisp_panel->SetMaxSize(wxSize(kWaveViewPanelWidth, -1));
    m_waveViewMenu = std::make_unique<Menu>(*m_wavedisp_panel, *this, this, commandHandlers());

    auto* box = new wxBoxSizer(wxVERTICAL);
    m_waveView = new WaveDisp(m_wavedisp_panel, wxID_ANY, wxDefaultPosition, kWaveViewSize);
    m_waveView->SetMinSize(kWaveViewSize);
    // The view draws the width it was made with; the panel grows with the page's column, so
    // the view keeps its width and sits in the middle rather than stretching over columns
    // it never draws.
    box->Add(m_waveView, 1, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_wavedisp_panel->SetSizer(box, true);
    m_wavedisp_panel->Layout();
    return m_wavedisp_panel;
}

wxWindow* SoundLoopPanel::createPointsPanel()
{
    m_panel811 =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSUNKEN_BORDER);
    for (int group = 0; group < kPointGroups; ++group)
        createPointGroup(PointGroup_te(group));
    layOutPointGroupsInPageWidth();
    m_pointsMenu = std::make_unique<Menu>(*m_panel811, *this, this, commandHandlers());
    return m_panel811;
}

// Three groups to a row where they fit the page's width, else two.
void SoundLoopPanel::layOutPointGroupsInPageWidth()
{
    layOutPointGroups(kPointGroups / 2, kDesignRowSpacing);
    if (!pointGroupsFitPageWidth())
        layOutPointGroups(2, kDesignRowSpacing);
}

// Three groups to a row with the design's cell borders; or two to a row (each row of three
// then stands as two rows) with `rowSpacing` pixels between the rows and half that above
// the first and below the last.
void SoundLoopPanel::layOutPointGroups(int groupsPerRow, int rowSpacing)
{
    m_groupsPerRow = groupsPerRow;
    m_panel811->SetSizer(nullptr); // lets go of the controls it holds
    const bool wrapped = groupsPerRow < kPointGroups / 2;
    auto* grid = new wxFlexGridSizer(0, kColumnsPerGroup * groupsPerRow, wrapped ? rowSpacing : 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // Without the cells' borders above and below, the buttons stand level with the fields.
    const int vertical = wrapped ? 0 : wxTOP | wxBOTTOM;
    const int buttonAlign = wrapped ? wxALIGN_CENTER_VERTICAL : 0;
    for (int index = 0; index < kPointGroups; ++index) {
        const PointGroup& group = m_pointGroups[index];
        const int labelAlign = index == GROUP_RELEASE_START ? 0 : wxALIGN_RIGHT;
        grid->Add(group.label, 0, labelAlign | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | vertical, kBorder);
        grid->Add(group.spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | vertical, kBorder);
        grid->Add(group.backward10, 0, buttonAlign | vertical, kBorder);
        grid->Add(group.backward1, 0, buttonAlign | (index == GROUP_START ? 0 : wxRIGHT) | vertical, kBorder);
        grid->Add(group.forward1, 0, buttonAlign | wxLEFT | vertical, kBorder);
        grid->Add(group.forward10, 0, buttonAlign | wxRIGHT | vertical, kBorder);
        // A row of two groups leaves the third group's place empty.
        if (wrapped && (index == GROUP_RELEASE_START || index == GROUP_RELEASE_END))
            for (int cell = 0; cell < kColumnsPerGroup; ++cell)
                grid->Add(0, 0);
    }
    wxSizer* sizer = grid;
    if (!wrapped) {
        grid->Add(new wxBoxSizer(wxVERTICAL), 0, 0, kBorder);
    } else {
        sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 0, wxTOP | wxBOTTOM, rowSpacing / 2);
    }
    // Fitted before it is laid out, so no control is ever squeezed below what it needs.
    m_panel811->SetSizer(sizer);
    sizer->Fit(m_panel811);
    m_panel811->Layout();
}

void SoundLoopPanel::createPointGroup(PointGroup_te index)
{
    PointGroup& group = m_pointGroups[index];
    group.label = createLabel(m_panel811, kPointLabels[index]);
    group.spin = new wxSpinCtrl(m_panel811, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(kPointFieldWidth, -1), wxSP_ARROW_KEYS, 0, 10, 0);
    group.spin->SetMinSize(wxSize(sixDigitFieldWidth(group.spin), -1));

    const wxFont arrowFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                           wxFONTWEIGHT_NORMAL, false, wxEmptyString);
    wxButton** buttons[4] = {&group.backward10, &group.backward1, &group.forward1, &group.forward10};
    for (int arrow = 0; arrow < 4; ++arrow) {
        // Fitted to its arrow: the toolkit's usual button width would take up the row.
        auto* button = new wxButton(m_panel811, wxID_ANY, kArrowLabels[arrow], wxDefaultPosition,
                                    wxSize(kArrowButtonWidth, -1), wxBU_EXACTFIT);
        button->SetFont(arrowFont);
        button->SetMinSize(wxSize(std::max(kArrowButtonWidth, button->GetBestSize().x), -1));
        PageFont::holdLineHeight(button);
        *buttons[arrow] = button;
    }
}

// The point labels hold the width GTK measured them at before the page's font took effect,
// in its own default font: at a smaller page font, more than their text needs and the room
// three groups in a row need. Each takes what its text needs now; true if one got narrower.
bool SoundLoopPanel::narrowPointLabelsToText()
{
    bool narrowed = false;
    for (PointGroup& group : m_pointGroups) {
        const int held = group.label->GetMinSize().x;
        // A window's best size is never less than its minimum.
        group.label->SetMinSize(wxDefaultSize);
        group.label->InvalidateBestSize();
        const int needed = group.label->GetBestSize().x;
        group.label->SetMinSize(wxSize(std::min(needed, held), -1));
        narrowed = narrowed || needed < held;
    }
    return narrowed;
}

// Whether three groups stand in a row within the page's width: the widest cell of each
// column, the borders and the panel's frame.
bool SoundLoopPanel::pointGroupsFitPageWidth() const
{
    const int columns = kColumnsPerGroup * kPointGroups / 2;
    std::vector<int> widths(columns, 0);
    int cell = 0;
    for (const wxSizerItem* item : m_panel811->GetSizer()->GetChildren()) {
        if (cell < kColumnsPerGroup * kPointGroups)
            widths[cell % columns] = std::max(widths[cell % columns], cellWidth(*item));
        ++cell;
    }
    int rowWidth = 0;
    for (int width : widths)
        rowWidth += width;
    const int panelFrame = m_panel811->GetSize().x - m_panel811->GetClientSize().x;
    return rowWidth + panelFrame + 2 * kBorder <= pageSize().x;
}

// The room the page gets: a notebook's page area, else the parent's client area, and at
// least the size it was created with.
wxSize SoundLoopPanel::pageSize() const
{
    wxSize size = GetSize();
    if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(GetParent()))
        size.IncTo(book->GetSize() - (book->CalcSizeFromPage(GetSize()) - GetSize()));
    else if (GetParent() != nullptr)
        size.IncTo(GetParent()->GetClientSize());
    return size;
}

wxWindow* SoundLoopPanel::createSettingsPanel()
{
    m_panel155 =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSUNKEN_BORDER);
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(createSettingsGrid(), 1, wxRIGHT, kBorder);
    auto* gap = new wxBoxSizer(wxVERTICAL);
    gap->Add(0, 0, 0, 0, kBorder);
    box->Add(gap, 0, wxEXPAND, kBorder);
    box->Add(createSliderGrid(), 1, wxEXPAND | wxLEFT, kBorder);
    box->Add(320, 1, 0, wxBOTTOM, kBorder);
    m_panel155->SetSizer(box);
    box->Fit(m_panel155);
    m_panel155->Layout();
    m_settingsMenu = std::make_unique<Menu>(*m_panel155, *this, this, commandHandlers());
    return m_panel155;
}

wxSizer* SoundLoopPanel::createSettingsGrid()
{
    wxPanel* panel = m_panel155;
    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    grid->Add(0, 2, 1, wxEXPAND, kBorder);
    grid->Add(0, 0, 1, 0, kBorder);
    grid->Add(0, 0, 1, 0, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, kBorder);

    m_sampleSizeLabel = createLabel(panel, "Sample Size");
    m_sampleSizeLabel->SetToolTip("Size of Sample in WORDS");
    grid->Add(m_sampleSizeLabel, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, kBorder);
    m_sampleSize = createField(panel, kFieldWidth, {"526336"});
    grid->Add(m_sampleSize, 0, wxALIGN_BOTTOM, kBorder);
    grid->Add(16, 0, 1, 0, 0);
    m_sustainLoop = createSwitch(panel, "Sustain Loop");
    grid->Add(m_sustainLoop, 0, wxEXPAND | wxALL, kBorder);

    m_sampleRateLabel = createLabel(panel, "   Sample Rate");
    grid->Add(m_sampleRateLabel, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, kBorder);
    m_sampleRate = createField(panel, kFieldWidth, {"15.625kHz", "31.250kHz", "41.667kHz", "invalid"});
    grid->Add(m_sampleRate, 0, wxALIGN_BOTTOM, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, kBorder);
    m_reverse = createSwitch(panel, "Reverse");
    grid->Add(m_reverse, 0, wxEXPAND | wxALL, kBorder);

    m_playButton = new wxToggleButton(panel, wxID_ANY, "P L A Y", wxDefaultPosition, kPlayButtonSize, 0);
    m_playButton->Hide();
    grid->Add(m_playButton, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kBorder);
    m_emptyText = createLabel(panel, "");
    grid->Add(m_emptyText, 0, wxALL, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, kBorder);
    m_backForward = createSwitch(panel, "Back/Forward");
    m_backForward->SetToolTip(
        "This is only available in conjunction with the Release Loop and will disable the Sustain Loop");
    grid->Add(m_backForward, 0, wxEXPAND | wxALL, kBorder);

    m_playModeLabel = createLabel(panel, "      Play Mode");
    m_playModeLabel->SetToolTip(kPlayModeTip);
    grid->Add(m_playModeLabel, 0, wxALL, kBorder);
    m_playMode = new wxComboBox(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kPlayModeWidth, -1), 0,
                                nullptr, 0);
    m_playMode->SetToolTip(kPlayModeTip);
    grid->Add(m_playMode, 0, wxRIGHT, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, kBorder);
    m_releaseLoop = createSwitch(panel, "Release Loop");
    grid->Add(m_releaseLoop, 0, wxEXPAND | wxALL, kBorder);

    grid->Add(0, 1, 1, wxEXPAND, kBorder);
    grid->Add(0, 0, 1, wxEXPAND, kBorder);
    return grid;
}

wxSizer* SoundLoopPanel::createSliderGrid()
{
    wxPanel* panel = m_panel155;
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_velocityStartLabel = createLabel(panel, "  Velocity Start");
    grid->Add(m_velocityStartLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM | wxLEFT | wxBOTTOM, kBorder);
    m_velocityStart = new wxSlider(panel, wxID_ANY, 0, kVelocityStartMinimum, kVelocityStartMaximum,
                                   wxDefaultPosition, wxSize(kSliderWidth, -1),
                                   wxSL_HORIZONTAL | wxSL_LABELS | wxSUNKEN_BORDER);
    grid->Add(m_velocityStart, 0, wxLEFT | wxTOP, kBorder);

    m_tuneLabel = createLabel(panel, "Tune");
    grid->Add(m_tuneLabel, 1, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, kBorder);
    m_tune = new wxSlider(panel, wxID_ANY, 0, 0, kTuneMaximum, wxDefaultPosition, wxSize(kSliderWidth, -1),
                          wxSL_HORIZONTAL | wxSL_LABELS | wxSL_INVERSE | wxSUNKEN_BORDER);
    m_tune->SetToolTip("Each step will tune the sample down by ~4.5% of a semitone");
    grid->Add(m_tune, 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    return grid;
}

// The page keeps its height where the toolkit's controls fit it; where they need more
// (taller controls, or the point groups in four rows) it grows by what they need, up to
// the room its notebook gives it. Four rows that do not fit there move closer together;
// what then still does not fit makes the page taller than the notebook's room, and the
// notebook's owner grows the notebook.
void SoundLoopPanel::fitPageHeight()
{
    const int room = pageSize().y;
    int height = GetSizer()->GetMinSize().y;
    if (m_groupsPerRow < kPointGroups / 2 && height > room) {
        layOutPointGroups(m_groupsPerRow, 0);
        const int spare = room - GetSizer()->GetMinSize().y;
        // The rows' spacing: one gap between each two rows, half of one above and below.
        const int rows = 2 * ((kPointGroups / 2 + m_groupsPerRow - 1) / m_groupsPerRow);
        layOutPointGroups(m_groupsPerRow, std::clamp(spare / rows, 0, kDesignRowSpacing));
        height = GetSizer()->GetMinSize().y;
    }
    height = std::max(kPageHeight, height);
    SetMinSize(wxSize(-1, height));
    SetMaxSize(wxSize(-1, height));
    SetSize(wxSize(GetSize().x, height));
}

void SoundLoopPanel::connectControls(bool connect)
{
    auto link = [this, connect](wxEvtHandler* control, const auto& type, auto handler) {
        if (connect)
            control->Bind(type, handler, this);
        else
            control->Unbind(type, handler, this);
    };
    for (int index = 0; index < kPointGroups; ++index) {
        const PointGroup& group = m_pointGroups[index];
        const GroupHandlers& handlers = groupHandlers()[index];
        link(group.spin, wxEVT_SPINCTRL, handlers.spin);
        wxButton* const buttons[4] = {group.backward10, group.backward1, group.forward1, group.forward10};
        for (int arrow = 0; arrow < 4; ++arrow)
            link(buttons[arrow], wxEVT_BUTTON, handlers.buttons[arrow]);
    }
    link(m_sustainLoop, wxEVT_CHECKBOX, &SoundLoopPanel::OnSustLoopChange);
    link(m_reverse, wxEVT_CHECKBOX, &SoundLoopPanel::OnCheckboxChange);
    link(m_playButton, wxEVT_TOGGLEBUTTON, &SoundLoopPanel::OnPlay);
    link(m_backForward, wxEVT_CHECKBOX, &SoundLoopPanel::OnForwardLoopChange);
    link(m_playMode, wxEVT_COMBOBOX, &SoundLoopPanel::OnWaveSelection);
    link(m_releaseLoop, wxEVT_CHECKBOX, &SoundLoopPanel::OnCheckboxChange);
    for (wxSlider* slider : {m_velocityStart, m_tune})
        for (const auto& type : kSliderEvents)
            link(slider, type, &SoundLoopPanel::OnSliderChange);
}
