/*
 * Builds the sample sub-page as a five-column flex grid that holds the memory, sample
 * configuration and map configuration panels, a spacer label, and the used-in-map buttons. Each
 * panel is made through createPanel, panelGrid and finishPanel, and its create method stores the
 * panel and control pointers in the public members. A context menu built from the shared
 * commandHandlers table is attached to each panel right after it is made, and a fifth menu to the
 * page itself. wireControls binds every control's events in the constructor and unbinds them in
 * the destructor with the same arguments, so it must run only after every create method has filled
 * the pointers. The page's minimum and maximum size come from the grid first, and fitToDrawnFont,
 * handed to the FirstPaintRefit object, measures them again.
 */
#include "layout/soundsamplepanel.h"

#include "controls/label.h"
#include "layout/sliderevents.h"

#include "controls/pagefont.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

constexpr int kBorder = 5;
constexpr int kTitlePoints = 8;
constexpr int kAddressFieldWidth = 90;
// Widest text an address field must show, passed together with kAddressFieldWidth to
// PageFont::holdTextField.
const char* const kWidestAddress = "0x000000";
// The velocity start range is symmetric, -127..127, and the slider starts at 0.
constexpr int kVelocityStartMin = -127;
constexpr int kVelocityStartMax = 127;
// The tune slider runs 0..22 and is drawn with wxSL_INVERSE, so its direction is reversed.
constexpr int kTuneMax = 22;
// Volume spin controls run 0..255 and start at the maximum, 255.
constexpr int kVolumeMax = 255;
// Used-in-map buttons 1 and 2 get this width and the other six get kButtonWidth.
constexpr int kWideButtonWidth = 32;
constexpr int kButtonWidth = 30;

// Row labels of the memory panel, indexed like m_addressLabels and m_addressFields. The array is
// sized by kAddresses, so listing more labels than addresses fails to compile, while listing fewer
// leaves null entries.
const char* const kAddressLabels[SoundSamplePanel::kAddresses] = {
    "Begin Address",    "Start Address",      "Sustain Loop Start", "Sustain Loop End",
    "Release Loop Start", "Release Loop End", "End Address",        "Finish Address",
};

// A new bold 8-point font with the face name Tahoma in the Swiss family is returned on each call,
// so each label gets its own wxFont object.
wxFont titleFont()
{
    return wxFont(kTitlePoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma");
}

// Every static label on the page is made here; an empty label with an explicit size serves as a
// spacer cell that keeps the grid's rows and columns lined up.
wxStaticText* text(wxWindow* parent, const wxString& label, const wxSize& size = wxDefaultSize)
{
    auto* item = Label::create(parent, label, size);
    return item;
}

// A title is a plain label with titleFont applied after it is created.
wxStaticText* title(wxWindow* parent, const wxString& label)
{
    wxStaticText* item = text(parent, label);
    item->SetFont(titleFont());
    return item;
}

// The grid has an unbounded number of rows (0), the given column count and no gaps between cells.
// Non-flexible rows and columns grow only as each item's flags specify.
wxFlexGridSizer* panelGrid(int columns)
{
    auto* grid = new wxFlexGridSizer(0, columns, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

// Connects or disconnects one control's event to the page's handler.
template <class Tag, class Handler>
void link(bool connect, wxWindow* control, const Tag& type, Handler handler, SoundSamplePanel* sink)
{
    // Unbind finds the earlier Bind only when the event type, handler and sink are the same, which
    // is why one function serves both directions.
    if (connect)
        control->Bind(type, handler, sink);
    else
        control->Unbind(type, handler, sink);
}

} // namespace

// Built on the first call and then shared by all five menus.
const SoundCommandMenu::Handlers<SoundSamplePanel>& SoundSamplePanel::commandHandlers()
{
    static const SoundCommandMenu::Handlers<SoundSamplePanel> handlers = {
        &SoundSamplePanel::OnLoad,          &SoundSamplePanel::OnSave,     &SoundSamplePanel::OnGetSound,
        &SoundSamplePanel::OnGetSoundParam, &SoundSamplePanel::OnCopy,     &SoundSamplePanel::OnCopyParamToAll,
        &SoundSamplePanel::OnDeleteSound,   &SoundSamplePanel::OnImport,   &SoundSamplePanel::OnExport,
        &SoundSamplePanel::OnWaveGen,       &SoundSamplePanel::OnPurge,
    };
    return handlers;
}

SoundSamplePanel::SoundSamplePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                   long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    // Five columns: three growable panels, a 1-pixel spacer, and the used-in-map panel, which does
    // not grow.
    auto* page = new wxFlexGridSizer(0, 5, 0, 0);
    page->AddGrowableCol(0);
    page->AddGrowableCol(1);
    page->AddGrowableCol(2);
    page->SetFlexibleDirection(wxBOTH);
    page->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    page->Add(createMemoryPanel(), 1, wxALL | wxEXPAND, kBorder);
    // Each menu is created right after its create method sets the panel pointer it dereferences.
    // This gives m_menus the order memory, sample, map, used in map, page, so kPageMenu is the
    // last index.
    m_menus[0] = std::make_unique<Menu>(*m_panel66, *this, this, commandHandlers());
    page->Add(createSampleConfigurationPanel(), 1, wxALL | wxEXPAND, kBorder);
    m_menus[1] = std::make_unique<Menu>(*m_panel68, *this, this, commandHandlers());
    page->Add(createMapConfigurationPanel(), 1, wxALL | wxEXPAND, kBorder);
    m_menus[2] = std::make_unique<Menu>(*m_panel67, *this, this, commandHandlers());
    // An empty label 1 pixel wide fills the fourth column.
    page->Add(text(this, wxEmptyString, wxSize(1, -1)), 0, wxTOP | wxBOTTOM | wxALIGN_RIGHT, kBorder);
    page->Add(createUsedInMapPanel(), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT, kBorder);
    m_menus[3] = std::make_unique<Menu>(*m_panel62, *this, this, commandHandlers());

    SetSizer(page);
    // As wide as its contents ask before the page's font takes effect, and the height it
    // was drawn with; once drawn, as large as they need in its font.
    SetMinSize(wxSize(page->CalcMin().x, kPageHeight));
    // Width -1 leaves the width unbounded; the height is pinned to kPageHeight (410) by both the
    // minimum and the maximum.
    SetMaxSize(wxSize(-1, kPageHeight));
    // The page's own menu is attached last, after the sizer is set.
    m_menus[4] = std::make_unique<Menu>(*this, *this, this, commandHandlers());
    // This runs after all four create methods, so no control pointer is still null.
    wireControls(true);
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] { fitToDrawnFont(); });
}

// The height the page was drawn with, or more where its rows need it; never narrower than
// it was first measured (its panels keep the width they are made with). The main window's
// page scrolls over what does not fit.
void SoundSamplePanel::keepLeastSize()
{
    // For example, contents of 700x450 with a first minimum width of 720 give a minimum of 720x450
    // and a maximum height of 450. Contents of 700x380 keep the height at 410.
    const wxSize contents = GetSizer()->CalcMin();
    const int height = std::max(kPageHeight, contents.y);
    SetMinSize(wxSize(std::max(GetMinSize().x, contents.x), height));
    SetMaxSize(wxSize(-1, height));
}

// The labels and check boxes are measured again: the fields, spin controls and buttons
// hold their size.
void SoundSamplePanel::fitToDrawnFont()
{
    // The labels are measured first so that CalcMin in keepLeastSize sees their new sizes;
    // fitAround runs last, on the updated minimum.
    PageFont::remeasureLabels(this);
    keepLeastSize();
    PageFont::fitAround(this);
}

SoundSamplePanel::~SoundSamplePanel()
{
    // The child controls still exist here, because wxWindow destroys children only after this
    // body, so every Unbind reaches a live control.
    wireControls(false);
    // The menus are released in index order here, before the members are destroyed.
    for (std::unique_ptr<Menu>& menu : m_menus)
        menu.reset();
}

// Skip lets the spin event go on to further handlers; a subclass overrides this to act on it.
void SoundSamplePanel::OnSpinChange(wxSpinEvent& event)
{
    event.Skip();
}

wxPanel* SoundSamplePanel::createPanel(long style)
{
    return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
}

// The grid is set first, then laid out, then Fit sizes the panel to the grid's minimum.
void SoundSamplePanel::finishPanel(wxPanel* panel, wxSizer* grid)
{
    panel->SetSizer(grid);
    panel->Layout();
    grid->Fit(panel);
}

wxPanel* SoundSamplePanel::createMemoryPanel()
{
    // Two columns, label then address field. The first two grid rows are the split title and a
    // spacer row, so address k sits in grid row k+2.
    m_panel66 = createPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    wxFlexGridSizer* grid = panelGrid(2);
    // The title is split across both columns: "Mem" is aligned right against "ory".
    grid->Add(title(m_panel66, "Mem"), 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_RIGHT, kBorder);
    grid->Add(title(m_panel66, "ory"), 0, wxRIGHT | wxTOP | wxBOTTOM, kBorder);
    grid->Add(text(m_panel66, wxEmptyString, wxSize(-1, 14)), 0, wxALL, kBorder);
    grid->Add(text(m_panel66, wxEmptyString), 0, wxALL, kBorder);
    for (int k = 0; k < kAddresses; ++k) {
        m_addressLabels[k] = text(m_panel66, kAddressLabels[k]);
        grid->Add(m_addressLabels[k], 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        // The address fields are read-only and 90 pixels wide.
        m_addressFields[k] = new wxTextCtrl(m_panel66, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                            wxSize(kAddressFieldWidth, -1), wxTE_READONLY);
        PageFont::holdTextField(m_addressFields[k], kAddressFieldWidth, kWidestAddress);
        grid->Add(m_addressFields[k], 0, wxALL, kBorder);
    }
    finishPanel(m_panel66, grid);
    return m_panel66;
}

wxPanel* SoundSamplePanel::createSampleConfigurationPanel()
{
    m_panel68 = createPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    wxPanel* p = m_panel68;
    wxFlexGridSizer* grid = panelGrid(2);
    // Labels get no right border so they sit close to their controls.
    const int label = wxLEFT | wxTOP | wxBOTTOM;
    grid->Add(title(p, "Sample"), 0, label | wxALIGN_RIGHT, kBorder);
    grid->Add(title(p, " Configuration"), 0, wxRIGHT | wxTOP | wxBOTTOM, kBorder);
    grid->Add(text(p, wxEmptyString), 0, wxALL, kBorder);
    grid->Add(text(p, wxEmptyString), 0, wxALL, kBorder);

    grid->Add(text(p, "Velocity Start"), 0, label | wxALIGN_CENTER_VERTICAL, kBorder);
    m_velocityStartSlider = new wxSlider(p, wxID_ANY, 0, kVelocityStartMin, kVelocityStartMax, wxDefaultPosition,
                                         wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS | wxSUNKEN_BORDER);
    grid->Add(m_velocityStartSlider, 0, wxALL, kBorder);
    grid->Add(text(p, "Tune"), 0, label | wxALIGN_CENTER_VERTICAL, kBorder);
    m_tuneSlider = new wxSlider(p, wxID_ANY, 0, 0, kTuneMax, wxDefaultPosition, wxDefaultSize,
                                wxSL_HORIZONTAL | wxSL_LABELS | wxSL_INVERSE | wxSUNKEN_BORDER);
    m_tuneSlider->SetToolTip("Each step will tune the sample down by ~4.5% of a semitone");
    grid->Add(m_tuneSlider, 0, wxALL | wxALIGN_BOTTOM | wxALIGN_CENTER_HORIZONTAL, kBorder);
    // Spacer labels 1 and 5 pixels high make an extra row before the root key row.
    grid->Add(text(p, wxEmptyString, wxSize(-1, 1)), 0, wxALL, kBorder);
    grid->Add(text(p, wxEmptyString, wxSize(-1, 5)), 0, wxALL, kBorder);

    grid->Add(text(p, "Root Key"), 0, label | wxALIGN_CENTER_VERTICAL, kBorder);
    // Enter in this field raises wxEVT_TEXT_ENTER, which wireControls binds to OnRootKey.
    m_rootKeyField =
        new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    PageFont::holdSize(m_rootKeyField);
    grid->Add(m_rootKeyField, 0, wxALL | wxALIGN_BOTTOM, kBorder);
    grid->Add(text(p, "Sample Rate"), 0, label | wxALIGN_CENTER_VERTICAL, kBorder);
    m_sampleRateField = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    PageFont::holdSize(m_sampleRateField);
    grid->Add(m_sampleRateField, 0, wxALL, kBorder);

    m_sampleDeletedBox = new wxCheckBox(p, wxID_ANY, "Sample deleted", wxDefaultPosition, wxDefaultSize, 0);
    // Both check boxes are disabled, so the user cannot change them, though wireControls still
    // binds OnCheckboxChange.
    m_sampleDeletedBox->Enable(false);
    grid->Add(m_sampleDeletedBox, 0, label | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(text(p, wxEmptyString, wxSize(-1, 20)), 0, wxALL, kBorder);
    m_sampledBox = new wxCheckBox(p, wxID_ANY, "Sampled", wxDefaultPosition, wxDefaultSize, 0);
    m_sampledBox->Enable(false);
    grid->Add(m_sampledBox, 0, label | wxALIGN_BOTTOM, kBorder);
    grid->Add(text(p, wxEmptyString, wxSize(-1, 16)), 0, wxALL | wxALIGN_BOTTOM, kBorder);
    finishPanel(p, grid);
    return p;
}

wxPanel* SoundSamplePanel::createMapConfigurationPanel()
{
    m_panel67 = createPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    wxPanel* p = m_panel67;
    // Four growable columns: map label, high key, transpose and volume. The header row puts the
    // title in the third column.
    wxFlexGridSizer* grid = panelGrid(4);
    for (int column = 0; column < 4; ++column)
        grid->AddGrowableCol(column);
    grid->Add(text(p, wxEmptyString), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, kBorder);
    grid->Add(text(p, wxEmptyString), 0, wxALL, kBorder);
    grid->Add(title(p, "Map Configuration"), 0, wxALL, kBorder);
    grid->Add(text(p, wxEmptyString), 0, wxALL, kBorder);

    grid->Add(text(p, wxEmptyString), 0, wxALL, kBorder);
    grid->Add(text(p, "High Key"), 0, wxALL | wxALIGN_CENTER, kBorder);
    grid->Add(text(p, "Transpose"), 0, wxALL | wxALIGN_CENTER, kBorder);
    wxStaticText* volume = text(p, "Volume");
    volume->SetToolTip("Controls Volume per Map");
    grid->Add(volume, 0, wxALL | wxALIGN_CENTER, kBorder);

    // The first two labels use the toolkit's own family, the rest the title font.
    const wxFont firstLabels(kTitlePoints, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    // The labels run " Map 1" to " Map 8"; rows 0 and 1 use firstLabels and the rest use
    // titleFont.
    for (int row = 0; row < kMapRows; ++row) {
        MapRow& r = m_mapRows[row];
        r.label = text(p, wxString::Format(" Map %d", row + 1));
        r.label->SetFont(row < 2 ? firstLabels : titleFont());
        grid->Add(r.label, 0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, kBorder);
        // wxTE_PROCESS_ENTER is needed for the rows that wireControls binds on Enter (rows 1 to
        // 6).
        r.highKey = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PROCESS_ENTER | wxTE_CENTRE);
        grid->Add(r.highKey, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, kBorder);
        r.transpose = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY | wxTE_CENTRE);
        grid->Add(r.transpose, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, kBorder);
        // The spin control's range is 0..kVolumeMax and its initial value is kVolumeMax.
        r.volume = new wxSpinCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                  kVolumeMax, kVolumeMax);
        PageFont::holdSize(r.highKey);
        PageFont::holdSize(r.transpose);
        PageFont::holdSize(r.volume);
        grid->Add(r.volume, 0, wxALL | wxALIGN_RIGHT, kBorder);
    }
    finishPanel(p, grid);
    return p;
}

wxPanel* SoundSamplePanel::createUsedInMapPanel()
{
    // This is the only panel without a sunken border.
    m_panel62 = createPanel(wxTAB_TRAVERSAL);
    wxPanel* p = m_panel62;
    wxFlexGridSizer* grid = panelGrid(2);
    grid->Add(text(p, wxEmptyString), 0, wxLEFT | wxRIGHT, kBorder);
    grid->Add(text(p, wxEmptyString), 0, wxLEFT | wxRIGHT, kBorder);
    // The caption is split across both columns, "Used " aligned right against "in Map".
    grid->Add(text(p, "Used "), 0, wxBOTTOM | wxALIGN_BOTTOM | wxALIGN_RIGHT, kBorder);
    grid->Add(text(p, "in Map"), 0, wxBOTTOM | wxEXPAND, kBorder);
    // With two columns, the eight buttons fill four rows below the two header rows.
    for (int k = 0; k < kMapRows; ++k) {
        const wxString label = wxString::Format("%d", k + 1);
        // 32 pixels for "1" and "2", 30 for the rest, or what the text needs.
        auto* button = new wxToggleButton(p, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_THEME | wxBU_EXACTFIT);
        PageFont::holdSize(button, k < 2 ? kWideButtonWidth : kButtonWidth);
        m_usedInMapButtons[k] = button;
        grid->Add(button, 1, wxTOP | wxBOTTOM | wxEXPAND, kBorder);
    }
    // Two spacers fill the final row's two cells.
    grid->Add(0, 0, 1, wxEXPAND, 0);
    grid->Add(0, 0, 1, wxEXPAND, 0);
    finishPanel(p, grid);
    return p;
}

void SoundSamplePanel::wireControls(bool connect)
{
    // Each slider is bound for every event type in kSliderScrollEvents, all to OnSliderChange.
    for (wxSlider* slider : {m_velocityStartSlider, m_tuneSlider})
        for (const auto& type : kSliderScrollEvents)
            link(connect, slider, type, &SoundSamplePanel::OnSliderChange, this);
    link(connect, m_rootKeyField, wxEVT_TEXT_ENTER, &SoundSamplePanel::OnRootKey, this);
    link(connect, m_sampleDeletedBox, wxEVT_CHECKBOX, &SoundSamplePanel::OnCheckboxChange, this);
    link(connect, m_sampledBox, wxEVT_CHECKBOX, &SoundSamplePanel::OnCheckboxChange, this);

    static const CommandHandler highKeyHandlers[kMapRows] = {
        &SoundSamplePanel::OnHighKey1, &SoundSamplePanel::OnHighKey2, &SoundSamplePanel::OnHighKey3,
        &SoundSamplePanel::OnHighKey4, &SoundSamplePanel::OnHighKey5, &SoundSamplePanel::OnHighKey6,
        &SoundSamplePanel::OnHighKey7, &SoundSamplePanel::OnHighKey8,
    };
    constexpr int kRowsTakenOnEnter = 6; // rows 7 and 8 take every change of their text
    // Rows 0 to 5 bind wxEVT_TEXT_ENTER and rows 6 and 7 bind wxEVT_TEXT; each row uses its own
    // handler from the table.
    for (int row = 0; row < kMapRows; ++row) {
        if (row < kRowsTakenOnEnter)
            link(connect, m_mapRows[row].highKey, wxEVT_TEXT_ENTER, highKeyHandlers[row], this);
        else
            link(connect, m_mapRows[row].highKey, wxEVT_TEXT, highKeyHandlers[row], this);
        // All eight volume controls share OnSpinChange.
        link(connect, m_mapRows[row].volume, wxEVT_SPINCTRL, &SoundSamplePanel::OnSpinChange, this);
    }

    static const CommandHandler usedInMapHandlers[kMapRows] = {
        &SoundSamplePanel::OnUsedInMap1, &SoundSamplePanel::OnUsedInMap2, &SoundSamplePanel::OnUsedInMap3,
        &SoundSamplePanel::OnUsedInMap4, &SoundSamplePanel::OnUsedInMap5, &SoundSamplePanel::OnUsedInMap6,
        &SoundSamplePanel::OnUsedInMap7, &SoundSamplePanel::OnUsedInMap8,
    };
    // Button k is bound to OnUsedInMap(k+1).
    for (int k = 0; k < kMapRows; ++k)
        link(connect, m_usedInMapButtons[k], wxEVT_TOGGLEBUTTON, usedInMapHandlers[k], this);
}
