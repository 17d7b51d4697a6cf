/*
 * Builds the map page: a row of map toggle buttons over a five-column grid that holds the two
 * envelope graphs, the velocity, VCA and VCF scaling panels, and a block with the filter panel and
 * the sound buttons. Each scaling slider and its value field are stored at the index of its
 * Scaling_te value, and the slider handler table is looked up by that same index. Every panel gets
 * its own Load/Save/Copy context menu, and each menu is bound by item position only after all
 * menus exist. The panel deletes the menus itself.
 */
#include "layout/mappanel.h"

#include "layout/sliderevents.h"

#include "controls/blacktogglebutton.h"
#include "controls/envdisp.h"
#include "layout/mapwidgets.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using namespace MapWidgets;

namespace {

constexpr int kBorder = 5;
// This is the minimum width of the page sizer, the map button row and the main grid; the page
// never lays out narrower.
constexpr int kPageWidth = 980;
constexpr int kMapButtonWidth = 50;
constexpr int kMapButtonRowHeight = 32;
constexpr int kMapLineBorder = 9;
// Value fields are sized for kWidestValue and accept at most four characters.
constexpr int kValueFieldMaxLength = 4;
const char* const kWidestValue = "200%";
// The label that widestLabelWidth measures every sound button with.
const char* const kWidestSoundLabel = "16";
const wxSize kGraphSize(300, 177);

const char* const kBothAdsrsTip = "Influences both ADSRs";
const char* const kSampleStartTip = "Impact of Velocity on start point of all samples in this map";

// Vertical, +127 at the top, with its current value beside the thumb. GTK would set the
// minimum and maximum labels beside the trough as well, which makes every slider 78 pixels
// wide and the page wider than the main window; the range never changes, so they are left
// out.
wxSlider* newScalingSlider(wxWindow* parent)
{
    // Each slider starts at 0, the middle of −127..127, and wxSL_INVERSE puts the maximum at the
    // top.
    return new wxSlider(parent, wxID_ANY, 0, -127, 127, wxDefaultPosition, wxDefaultSize,
                        wxSL_VERTICAL | wxSL_VALUE_LABEL | wxSL_BOTH | wxSL_SELRANGE | wxSL_INVERSE);
}

wxTextCtrl* newValueField(wxWindow* parent)
{
    return MapWidgets::newValueField(parent, kWidestValue, kValueFieldMaxLength);
}

// The width a sound button needs for the widest number it shows: GTK pads a toggle button
// by 17 pixels on each side, more than the 30 pixels the layout was drawn with.
int widestLabelWidth(wxToggleButton* button)
{
    // Swaps in the widest label, measures the button, then puts the old label back. The button
    // keeps its text while its width is taken for the worst case.
    const wxString label = button->GetLabel();
    button->SetLabel(kWidestSoundLabel);
    const int width = button->GetBestSize().x;
    button->SetLabel(label);
    return width;
}

// Map "2" stands on the system's window text colour, under the white label all map buttons
// have. Under a theme whose window text is light, that label could not be read and the
// button would look like the current map: there it is black as the others.
wxColour mapTwoBackground()
{
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // A dark window text colour (luminance under 0.5) is used as it is, and a light one is
    // replaced by black. For example, black text has luminance 0 and is kept; white has 1, so the
    // background becomes black.
    return windowText.GetLuminance() < 0.5 ? windowText : wxColour(0, 0, 0);
}

wxPanel* newScalingPanel(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
}

// The sliders each panel wires, and which menu is wired after them.
struct SliderGroup {
    MapPanel::Scaling_te first;
    unsigned count;
};

} // namespace

MapPanel::MapPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style)
{
    // As high as its contents: GTK's menu and status bars leave the main window less room
    // than the page was drawn with, and squeezed controls cannot draw.
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->SetMinSize(wxSize(kPageWidth, -1));
    createMapButtons(top);

    // Cells fill row by row. Row one is VCA graph, spacer, VCF graph, spacer, velocity panel. Row
    // two is VCA envelope, spacer, VCF envelope, spacer, filter block. Each graph therefore sits
    // above its envelope panel.
    auto* grid = new wxFlexGridSizer(0, 5, 0, 0);
    for (int column = 0; column < 4; ++column)
        grid->AddGrowableCol(column, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    grid->SetMinSize(wxSize(kPageWidth, -1));

    m_vcaGraphPanel = newGraphPanel(this, "VCA Envelope Graph", titleFont(), kGraphSize, wxEmptyString, m_vcaGraph);
    grid->Add(m_vcaGraphPanel, 1, wxEXPAND | wxALL, kBorder);
    grid->Add(4, 0);
    m_vcfGraphPanel = newGraphPanel(this, "VCF Envelope Graph", titleFont(), kGraphSize, kVcfGraphTip, m_vcfGraph);
    grid->Add(m_vcfGraphPanel, 1, wxEXPAND | wxTOP | wxBOTTOM, kBorder);
    grid->Add(4, 0);

    createVelocityPanel();
    grid->Add(m_velocityPanel, 1, wxEXPAND | wxALL, kBorder);
    createEnvelopePanel(MENU_VCA_ENVELOPE, "VCA", AMP_ATTACK);
    grid->Add(m_vcaEnvelopePanel, 1, wxEXPAND | wxALL, kBorder);
    grid->Add(2, 0);
    createEnvelopePanel(MENU_VCF_ENVELOPE, "VCF", FILTER_ATTACK);
    grid->Add(m_vcfEnvelopePanel, 1, wxEXPAND | wxTOP | wxBOTTOM, kBorder);
    grid->Add(2, 0);
    createFilterBlock();
    grid->Add(m_outerPanel, 0, 0, 0);

    top->Add(grid, 0, 0, 0);
    SetSizer(top);
    // Not held at the size it was made with: as large as its contents.
    SetMinSize(wxDefaultSize);
    Layout();

    // The page menu is the last one made, and connectControls runs after it. connectMenus reads
    // each menu's items, so every menu must exist before any binding is done.
    createContextMenu(MENU_PAGE, this, &MapPanel::MapPanelOnContextMenu);
    connectControls();
}

MapPanel::~MapPanel()
{
    disconnectControls();
    // PopupMenu does not take ownership of a menu, and these menus belong to no window or menu
    // bar, so the panel deletes each one and clears its slot.
    for (wxMenu*& menu : m_menus) {
        delete menu;
        menu = nullptr;
    }
}

wxStaticBox* MapPanel::getVcfGraphBox() const
{
    // Returns null when the graph panel's sizer is not a static box sizer.
    auto* box = dynamic_cast<wxStaticBoxSizer*>(m_vcfGraphPanel->GetSizer());
    return box != nullptr ? box->GetStaticBox() : nullptr;
}

void MapPanel::createMapButtons(wxSizer* top)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->SetMinSize(wxSize(kPageWidth, kMapButtonRowHeight));
    const wxFont font(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, wxFONTWEIGHT_BOLD, false,
                      wxEmptyString);
    // One character per button: button n shows labels[n].
    const wxString labels = "123456789ABCDEFG";
    for (unsigned map = 0; map < kMapButtons; ++map) {
        // Before the ninth button, a vertical line splits the row into two groups of eight.
        if (map == 8) {
            m_mapButtonLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
            row->Add(m_mapButtonLine, 0, wxEXPAND | wxALL, kMapLineBorder);
        }
        // The current map is drawn with text and background swapped: GTK shows no pressed
        // state over a background of the program's own.
        auto* button = new BlackToggleButton(this, wxID_ANY, wxString(labels[map]), wxDefaultPosition,
                                             wxSize(kMapButtonWidth, -1), wxBORDER_DOUBLE);
        button->SetFont(font);
        // Only the button labelled "2" is given released colours here: white text over the
        // background from mapTwoBackground.
        if (map == 1)
            button->setReleasedColours(wxColour(255, 255, 255), mapTwoBackground());
        row->Add(button, 0, wxALL, kBorder);
        m_mapButtons[map] = button;
    }
    top->Add(row, 0, wxEXPAND, 0);
}

void MapPanel::createVelocityPanel()
{
    m_velocityPanel = newScalingPanel(this);
    wxPanel* p = m_velocityPanel;
    // Six columns, filled four rows deep. Row one: the titles, a short line and Reverse. Row two:
    // four sliders, a tall line and Sample Start. Row three: their labels, an empty cell and the
    // Sample Start label. Row four: the value fields, an empty cell and the Sample Start field.
    // Each row needs exactly six cells, or every later cell shifts a column.
    wxFlexGridSizer* grid = newGrid(6);
    // Adds a cell with the shared border and returns the window, so the caller can keep setting it
    // up, as the Sample Start label's tooltip is set.
    auto put = [grid](wxWindow* window, int flags, int proportion = 0) {
        grid->Add(window, proportion, flags, kBorder);
        return window;
    };

    put(newLabel(p, wxEmptyString), wxALIGN_CENTER_HORIZONTAL);
    put(newLabel(p, "Velocity", true), wxALIGN_RIGHT | wxTOP | wxBOTTOM);
    put(newLabel(p, "Scaling", true), wxALIGN_CENTER_HORIZONTAL | wxTOP);
    put(newLabel(p, wxEmptyString), 0);
    auto* shortLine = new wxStaticLine(p, wxID_ANY, wxDefaultPosition, wxSize(-1, 25), wxLI_VERTICAL);
    shortLine->Disable();
    put(shortLine, wxALIGN_RIGHT);
    m_reverse = new wxCheckBox(p, wxID_ANY, " Reverse", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_reverse->SetToolTip("Reverses all samples in this map");
    put(m_reverse, wxALIGN_BOTTOM | wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM | wxRIGHT);

    struct SliderCell {
        Scaling_te which;
        const char* tooltip;
        int flags;
    };
    // The value-field loop below reaches these as VELOCITY_ATTACK + 0..3, so these four must be
    // consecutive in Scaling_te.
    const SliderCell sliders[] = {
        {VELOCITY_ATTACK, kBothAdsrsTip, wxALIGN_CENTER | wxLEFT | wxRIGHT},
        {VELOCITY_RELEASE, kBothAdsrsTip, wxLEFT | wxRIGHT},
        {VELOCITY_VCA_PEAK, "VCA Envelope Amount", wxLEFT | wxRIGHT},
        {VELOCITY_VCF_PEAK, "Scale VCF Envelope Amount", wxLEFT | wxRIGHT},
    };
    for (const SliderCell& cell : sliders) {
        m_sliders[cell.which] = newScalingSlider(p);
        m_sliders[cell.which]->SetToolTip(cell.tooltip);
        put(m_sliders[cell.which], cell.flags);
    }
    put(new wxStaticLine(p, wxID_ANY, wxDefaultPosition, wxSize(-1, 100), wxLI_VERTICAL), wxALIGN_RIGHT | wxLEFT);
    // Sample Start is kept apart from the other four, with the tall separator line in the fifth
    // column between them.
    m_sliders[VELOCITY_SAMPLE_START] = newScalingSlider(p);
    m_sliders[VELOCITY_SAMPLE_START]->SetToolTip(kSampleStartTip);
    put(m_sliders[VELOCITY_SAMPLE_START], wxALIGN_BOTTOM);

    // The labels keep their sliders' side borders: at a large font they are wider than the
    // sliders and would otherwise run into each other.
    put(newLabel(p, "Attack "), wxALIGN_RIGHT | wxLEFT | wxRIGHT, 1);
    put(newLabel(p, "Release"), wxALIGN_RIGHT | wxLEFT | wxRIGHT);
    put(newLabel(p, "VCA Peak"), wxALIGN_RIGHT | wxLEFT | wxRIGHT);
    put(newLabel(p, "VFC Peak"), wxALIGN_RIGHT | wxBOTTOM | wxLEFT | wxRIGHT);
    put(newLabel(p, wxEmptyString), wxALL);
    put(newLabel(p, "Sample Start"), wxALIGN_CENTER_HORIZONTAL | wxBOTTOM | wxLEFT | wxRIGHT)
        ->SetToolTip(kSampleStartTip);

    // Flags for the four value fields in slider order; only the third has a bottom border.
    const int fieldFlags[] = {wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT | wxBOTTOM, wxALIGN_RIGHT};
    for (unsigned i = 0; i < 4; ++i) {
        m_valueFields[VELOCITY_ATTACK + i] = newValueField(p);
        put(m_valueFields[VELOCITY_ATTACK + i], fieldFlags[i]);
    }
    put(newLabel(p, wxEmptyString), wxALL);
    m_valueFields[VELOCITY_SAMPLE_START] = newValueField(p);
    put(m_valueFields[VELOCITY_SAMPLE_START], wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT);

    finish(p, grid);
    createContextMenu(MENU_VELOCITY, p, &MapPanel::m_panel64111OnContextMenu);
}

// The VCA and VCF envelope panels differ in their title word, the "Scaling" title's
// border and the VCA panel's extra row of spacers.
void MapPanel::createEnvelopePanel(Menu_te menu, const wxString& title, Scaling_te firstSlider)
{
    // The menu passed in decides which panel member is set, whether the extra spacer row is added
    // and which popup handler is bound. Any menu other than MENU_VCA_ENVELOPE is treated as VCF.
    const bool vca = menu == MENU_VCA_ENVELOPE;
    wxPanel* p = newScalingPanel(this);
    (vca ? m_vcaEnvelopePanel : m_vcfEnvelopePanel) = p;
    // Five columns, one per slider: a title row, then the sliders, the labels and the value
    // fields.
    auto* grid = new wxFlexGridSizer(0, 5, 0, 0);
    for (int column = 0; column < 5; ++column)
        grid->AddGrowableCol(column, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    auto put = [grid](wxWindow* window, int flags) { grid->Add(window, 0, flags, kBorder); };

    put(newLabel(p, wxEmptyString), wxTOP | wxLEFT | wxRIGHT);
    put(newLabel(p, title, true), wxALIGN_RIGHT | wxTOP | wxBOTTOM);
    put(newLabel(p, "Envelope", true), wxALIGN_CENTER_HORIZONTAL | wxTOP);
    put(newLabel(p, "Scaling", true), vca ? wxTOP | wxRIGHT : wxTOP);
    put(newLabel(p, wxEmptyString), wxTOP | wxLEFT | wxRIGHT);

    // Attack, decay, sustain, release, second release.
    const int sliderFlags[] = {wxRIGHT, wxALIGN_CENTER | wxLEFT | wxRIGHT, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT,
                               wxLEFT | wxRIGHT, wxLEFT | wxRIGHT};
    const char* const labels[] = {"Attack", "Decay", "Sustain", "Release", "    2nd Rel."};
    const int labelFlags[] = {wxALIGN_RIGHT | wxRIGHT, wxALIGN_RIGHT | wxRIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT | wxLEFT,
                              wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT};
    const int fieldFlags[] = {wxALIGN_RIGHT | wxBOTTOM, wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT,
                              wxALIGN_RIGHT | wxLEFT | wxRIGHT};
    // firstSlider is AMP_ATTACK or FILTER_ATTACK. The five sliders and fields take the next five
    // Scaling_te values, so the enum must keep each envelope's five values together in this order.
    for (unsigned i = 0; i < 5; ++i) {
        m_sliders[firstSlider + i] = newScalingSlider(p);
        put(m_sliders[firstSlider + i], sliderFlags[i]);
    }
    for (unsigned i = 0; i < 5; ++i)
        put(newLabel(p, labels[i]), labelFlags[i]);
    for (unsigned i = 0; i < 5; ++i) {
        m_valueFields[firstSlider + i] = newValueField(p);
        put(m_valueFields[firstSlider + i], fieldFlags[i]);
    }
    // A fifth row for VCA only: one 4-pixel-high spacer and four stretching spacers, five cells to
    // match the columns.
    if (vca) {
        grid->Add(0, 4, 0, 0, kBorder);
        for (int i = 0; i < 4; ++i)
            grid->Add(0, 0, 1, wxEXPAND, kBorder);
    }

    finish(p, grid);
    createContextMenu(menu, p,
                      vca ? &MapPanel::m_panel59OnContextMenu : &MapPanel::m_panel641OnContextMenu);
}

// The outer panel: the filter panel in its wrapper, and beside it the sound block.
void MapPanel::createFilterBlock()
{
    m_outerPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Three columns: the filter wrapper, a 4-pixel spacer and the sound grid. Row 0 grows, so both
    // blocks take the block's full height.
    auto* outerGrid = new wxFlexGridSizer(0, 3, 0, 0);
    outerGrid->AddGrowableRow(0, 0);
    outerGrid->SetFlexibleDirection(wxHORIZONTAL);
    outerGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_filterWrapperPanel = new wxPanel(m_outerPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Right-button events do not travel up to parent windows. This menu therefore answers only
    // clicks on the wrapper's own area, such as its 5-pixel left gap, and not clicks on the filter
    // panel inside it.
    createContextMenu(MENU_FILTER_WRAPPER, m_filterWrapperPanel, &MapPanel::m_panel40OnContextMenu);
    auto* wrapperRow = new wxBoxSizer(wxHORIZONTAL);
    wrapperRow->Add(5, 0, 0, 0, kBorder);
    createFilterPanel();
    wrapperRow->Add(m_filterPanel, 1, wxEXPAND | wxTOP | wxBOTTOM, kBorder);
    finish(m_filterWrapperPanel, wrapperRow);

    outerGrid->Add(m_filterWrapperPanel, 1, 0, 0);
    outerGrid->Add(4, 0, 0, 0, 0);
    createSoundBlock(outerGrid);
    finish(m_outerPanel, outerGrid);
    createContextMenu(MENU_SOUND_BLOCK, m_outerPanel, &MapPanel::m_panel6411OnContextMenu);
}

void MapPanel::createFilterPanel()
{
    m_filterPanel = newScalingPanel(m_filterWrapperPanel);
    wxPanel* p = m_filterPanel;
    // Four columns: a title row ending in a 68-pixel spacer, then sliders, labels, value fields
    // and a closing spacer row.
    wxFlexGridSizer* grid = newGrid(4);
    auto put = [grid](wxWindow* window, int flags) { grid->Add(window, 0, flags, kBorder); };

    put(newLabel(p, wxEmptyString), wxLEFT | wxRIGHT | wxTOP);
    put(newLabel(p, "Filter", true), wxALIGN_RIGHT | wxTOP | wxBOTTOM);
    put(newLabel(p, "Scaling", true), wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM);
    grid->Add(68, 0, 1, wxEXPAND, kBorder);

    // Cutoff, resonance, envelope amount, keyboard tracking.
    const int sliderFlags[] = {wxLEFT | wxRIGHT, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                               wxLEFT | wxRIGHT, wxLEFT | wxRIGHT};
    const char* const labels[] = {"Cutoff ", "Reson.", "Env. Amt", "KB Track"};
    // Side borders as the sliders have: the labels never run into each other.
    const int labelFlags[] = {wxALIGN_RIGHT | wxLEFT | wxRIGHT, wxALIGN_RIGHT | wxLEFT | wxRIGHT,
                              wxALIGN_RIGHT | wxLEFT | wxRIGHT, wxALIGN_RIGHT | wxLEFT | wxRIGHT};
    const int fieldFlags[] = {wxALIGN_RIGHT | wxBOTTOM, wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT | wxLEFT | wxRIGHT};
    for (unsigned i = 0; i < 4; ++i) {
        // FILTER_CUTOFF + 0..3 must be consecutive in Scaling_te, in the order cutoff, resonance,
        // envelope amount, keyboard tracking.
        m_sliders[FILTER_CUTOFF + i] = newScalingSlider(p);
        put(m_sliders[FILTER_CUTOFF + i], sliderFlags[i]);
    }
    for (unsigned i = 0; i < 4; ++i)
        put(newLabel(p, labels[i]), labelFlags[i]);
    for (unsigned i = 0; i < 4; ++i) {
        m_valueFields[FILTER_CUTOFF + i] = newValueField(p);
        put(m_valueFields[FILTER_CUTOFF + i], fieldFlags[i]);
    }
    // A closing row of one 3-pixel spacer and three stretching spacers, four cells to match the
    // columns.
    grid->Add(0, 3, 0, 0, kBorder);
    for (int i = 0; i < 3; ++i)
        grid->Add(0, 0, 1, wxEXPAND, kBorder);

    finish(p, grid);
    createContextMenu(MENU_FILTER, p, &MapPanel::m_panel41OnContextMenu);
}

void MapPanel::createSoundBlock(wxSizer* outerGrid)
{
    // Two columns: a spacer row 18 pixels high, then the "Using" and "Sound" titles, then the
    // sound buttons two to a row.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableRow(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    grid->Add(0, 18, 0, 0, kBorder);
    grid->Add(0, 0, 0, 0, kBorder);
    // A gap between the two words, at any font.
    grid->Add(newLabel(m_outerPanel, "Using"), 1, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxRIGHT, kBorder);
    grid->Add(newLabel(m_outerPanel, "Sound"), 1, wxALIGN_CENTER_HORIZONTAL | wxTOP, kBorder);
    for (unsigned button = 0; button < kSoundButtons; ++button) {
        // Buttons 1 and 2 start 32 pixels wide and the rest 30. The next line then widens any of
        // them to the width the widest label needs.
        auto* soundButton = new wxToggleButton(m_outerPanel, wxID_ANY, wxString::Format("%u", button + 1),
                                               wxDefaultPosition, wxSize(button < 2 ? 32 : 30, -1),
                                               wxBORDER_DOUBLE | wxBU_EXACTFIT);
        // Takes the larger of the button's own minimum width and the width measured for the widest
        // label, so the button never ends narrower than either.
        soundButton->SetMinSize(wxSize(std::max(soundButton->GetMinSize().x, widestLabelWidth(soundButton)), -1));
        grid->Add(soundButton, 1, wxEXPAND | wxTOP | wxBOTTOM, kBorder);
        m_soundButtons[button] = soundButton;
    }
    outerGrid->Add(grid, 1, wxLEFT | wxRIGHT | wxTOP, kBorder);
}

void MapPanel::createContextMenu(Menu_te which, wxWindow* window, void (MapPanel::*popup)(wxMouseEvent&))
{
    // Positions 0 to 3 hold Load, Save, a separator and Copy. connectMenus binds by these
    // positions, so the order must stay as it is.
    auto* menu = new wxMenu(0);
    for (const char* item : {"Load", "Save", "", "Copy"}) {
        if (*item == '\0')
            menu->AppendSeparator();
        else
            menu->Append(new wxMenuItem(menu, wxID_ANY, item, wxEmptyString, wxITEM_NORMAL));
    }
    // The menu and the window it pops up over are stored under the same index, and popup reads
    // both back.
    m_menus[which] = menu;
    m_menuWindows[which] = window;
    // Mouse events do not pass to parent windows, so only right clicks on this window itself, not
    // on its child controls, open the menu.
    window->Bind(wxEVT_RIGHT_DOWN, popup, this);
}

void MapPanel::showContextMenu(wxWindow* window, wxMenu* menu, const wxPoint& position)
{
    // The position is taken in the window's client coordinates. That is what the mouse event
    // carries, since the same window received the click.
    window->PopupMenu(menu, position);
}

void MapPanel::popup(Menu_te which, wxMouseEvent& event)
{
    showContextMenu(m_menuWindows[which], m_menus[which], event.GetPosition());
}

void MapPanel::m_panel64111OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_VELOCITY, event);
}

void MapPanel::m_panel59OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_VCA_ENVELOPE, event);
}

void MapPanel::m_panel641OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_VCF_ENVELOPE, event);
}

void MapPanel::m_panel40OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_FILTER_WRAPPER, event);
}

void MapPanel::m_panel41OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_FILTER, event);
}

void MapPanel::m_panel6411OnContextMenu(wxMouseEvent& event)
{
    popup(MENU_SOUND_BLOCK, event);
}

void MapPanel::MapPanelOnContextMenu(wxMouseEvent& event)
{
    popup(MENU_PAGE, event);
}

MapPanel::ScrollHandler MapPanel::sliderHandler(unsigned slider)
{
    // Indexed by Scaling_te value, so the table's order must match the enum's order, and slider
    // must be below SCALING_SLIDERS.
    static const ScrollHandler handlers[SCALING_SLIDERS] = {
        &MapPanel::OnVelocityAttackSliderChange,       &MapPanel::OnVelocityReleaseSliderChange,
        &MapPanel::OnVelocityVCAPeakSliderChange,      &MapPanel::OnVelocityVFCPeakSliderChange,
        &MapPanel::OnVelocitySampleStartSliderChange,  &MapPanel::OnAmpAttackSliderChange,
        &MapPanel::OnAmpDecaySliderChange,             &MapPanel::OnAmpSustainSliderChange,
        &MapPanel::OnAmpReleaseSliderChange,           &MapPanel::OnAmpAltReleaseSliderChange,
        &MapPanel::OnFilterAttackSliderChange,         &MapPanel::OnFilterDecaySliderChange,
        &MapPanel::OnFilterSustainSliderChange,        &MapPanel::OnFilterReleaseSliderChange,
        &MapPanel::OnFilterAltReleaseSliderChange,     &MapPanel::OnFilterCutoffSliderChange,
        &MapPanel::OnFilterResonanceSliderChange,      &MapPanel::OnFilterEnvelopeAmountSliderChange,
        &MapPanel::OnFilterKeyboardTrackSliderChange,
    };
    return handlers[slider];
}

MapPanel::CommandHandler MapPanel::mapButtonHandler(unsigned map)
{
    // Entry n handles map button n; map must be below kMapButtons.
    static const CommandHandler handlers[kMapButtons] = {
        &MapPanel::OnSelectMap1,  &MapPanel::OnSelectMap2,  &MapPanel::OnSelectMap3,  &MapPanel::OnSelectMap4,
        &MapPanel::OnSelectMap5,  &MapPanel::OnSelectMap6,  &MapPanel::OnSelectMap7,  &MapPanel::OnSelectMap8,
        &MapPanel::OnSelectMap9,  &MapPanel::OnSelectMap10, &MapPanel::OnSelectMap11, &MapPanel::OnSelectMap12,
        &MapPanel::OnSelectMap13, &MapPanel::OnSelectMap14, &MapPanel::OnSelectMap15, &MapPanel::OnSelectMap16,
    };
    return handlers[map];
}

MapPanel::CommandHandler MapPanel::soundButtonHandler(unsigned button)
{
    // Entry n handles sound button n; button must be below kSoundButtons.
    static const CommandHandler handlers[kSoundButtons] = {
        &MapPanel::OnUsingSound1, &MapPanel::OnUsingSound2, &MapPanel::OnUsingSound3, &MapPanel::OnUsingSound4,
        &MapPanel::OnUsingSound5, &MapPanel::OnUsingSound6, &MapPanel::OnUsingSound7, &MapPanel::OnUsingSound8,
    };
    return handlers[button];
}

// "Load", "Save" and "Copy" of any menu reach the page's three handlers by their ids.
void MapPanel::connectMenus(Menu_te which)
{
    // The nullptr at position 2 skips the separator. Each item got its own id from wxID_ANY, and
    // binding on the panel by that id catches the menu command as it climbs from the window that
    // showed the menu.
    const CommandHandler handlers[] = {&MapPanel::OnLoad, &MapPanel::OnSave, nullptr, &MapPanel::OnCopy};
    for (std::size_t position = 0; position < 4; ++position)
        if (handlers[position] != nullptr)
            Bind(wxEVT_MENU, handlers[position], this, m_menus[which]->FindItemByPosition(position)->GetId());
}

// Bound to the virtual handlers, so the subclass's overrides receive the events.
void MapPanel::connectControls()
{
    for (unsigned map = 0; map < kMapButtons; ++map)
        m_mapButtons[map]->Bind(wxEVT_TOGGLEBUTTON, mapButtonHandler(map), this);
    // Only the VCF graph reacts to a left click.
    m_vcfGraph->Bind(wxEVT_LEFT_DOWN, &MapPanel::OnLeftDown, this);
    m_reverse->Bind(wxEVT_CHECKBOX, &MapPanel::OnCheckboxChange, this);
    // Each entry wires a run of sliders and then one menu. The filter wrapper's entry has a count
    // of 0, so it wires only its menu; the filter's four sliders come with the next entry.
    const struct {
        SliderGroup sliders;
        Menu_te menuAfter;
    } panels[] = {
        {{VELOCITY_ATTACK, 5}, MENU_VELOCITY},
        {{AMP_ATTACK, 5}, MENU_VCA_ENVELOPE},
        {{FILTER_ATTACK, 5}, MENU_VCF_ENVELOPE},
        {{FILTER_CUTOFF, 0}, MENU_FILTER_WRAPPER},
        {{FILTER_CUTOFF, 4}, MENU_FILTER},
    };
    for (const auto& panel : panels) {
        for (unsigned i = 0; i < panel.sliders.count; ++i) {
            const unsigned slider = panel.sliders.first + i;
            // Every event type in kSliderScrollEvents goes to the same handler for that slider.
            for (const auto& type : kSliderScrollEvents)
                m_sliders[slider]->Bind(type, sliderHandler(slider), this);
        }
        connectMenus(panel.menuAfter);
    }
    for (unsigned button = 0; button < kSoundButtons; ++button)
        m_soundButtons[button]->Bind(wxEVT_TOGGLEBUTTON, soundButtonHandler(button), this);
    // The sound block's and the page's menus have no sliders, so they are wired last.
    connectMenus(MENU_SOUND_BLOCK);
    connectMenus(MENU_PAGE);
}

void MapPanel::disconnectControls()
{
    for (unsigned map = 0; map < kMapButtons; ++map)
        m_mapButtons[map]->Unbind(wxEVT_TOGGLEBUTTON, mapButtonHandler(map), this);
    m_vcfGraph->Unbind(wxEVT_LEFT_DOWN, &MapPanel::OnLeftDown, this);
    m_reverse->Unbind(wxEVT_CHECKBOX, &MapPanel::OnCheckboxChange, this);
    // Unbinds every slider by index rather than panel by panel. Because the handler comes from the
    // same table, each Unbind matches a Bind made in connectControls.
    for (unsigned slider = 0; slider < SCALING_SLIDERS; ++slider)
        for (const auto& type : kSliderScrollEvents)
            m_sliders[slider]->Unbind(type, sliderHandler(slider), this);
    for (unsigned button = 0; button < kSoundButtons; ++button)
        m_soundButtons[button]->Unbind(wxEVT_TOGGLEBUTTON, soundButtonHandler(button), this);
}
