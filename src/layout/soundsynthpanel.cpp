/*
 * Builds the analogue-settings page from seven group panels laid into a four-column grid: two
 * envelope graphs, the velocity sliders, the map toggles, two envelope slider groups and the
 * filter sliders. Three static tables pair each slider member with its scroll handler, each toggle
 * index with its handler, and the context menu with its command handlers. connectControls walks
 * these tables to bind the handlers in the constructor and unbind them in the destructor, so the
 * tables and the member fields must stay in step. Sizing happens twice: the constructor fixes a
 * minimum from the sizer and kHeight, and a first-paint callback measures the labels again and
 * keeps whichever size is larger.
 */
#include "layout/soundsynthpanel.h"

#include "controls/envdisp.h"
#include "controls/label.h"
#include "controls/pagefont.h"
#include "sound/synthcontrols.h"

#include <algorithm>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// The size each EnvDisp is created with; with proportion 1 and wxEXPAND the graph can grow past
// it.
const wxSize kGraphSize(285, 169);
// The fourth cell of the second row; its width gives the map column at least that much room under
// the toggles.
const wxSize kRightSpacer(76, 0);
// The floor width of each value field; valueField widens a field beyond this when its sample texts
// need more.
constexpr int kValueFieldWidth = 40;
// The left and right border around the first three filter sliders; the keyboard-tracking slider
// gets kTrackSliderBorder, one pixel less.
constexpr int kWideSliderBorder = 7;
constexpr int kTrackSliderBorder = 6;
// Shared by every slider on the page.
constexpr long kSliderStyle = wxSL_VERTICAL | wxSL_LABELS | wxSL_BOTH | wxSL_SELRANGE | wxSL_INVERSE;
const char* const kValueTip = "Value as seen on Prophet Display";
const char* const kVcfGraphTip =
    "Click to switch between VCF Envelope Settings and VCF Cutoff Modulation by the Envelope Settings";
const char* const kTrackTip = "127 = 1:1 Tracking";

// Every way a slider moves: dragging, clicks on the track, the keyboard.
const wxEventTypeTag<wxScrollEvent> kScrollEvents[] = {
    wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};

// Returns a new 8-point bold font of a fixed face on each call; it is used for group titles and
// graph box titles.
wxFont tahomaBold()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma");
}

// Builds a flex grid with as many rows as the added items need; only the listed columns share
// extra width, so grid(2, {}) keeps both columns at their minimum.
wxFlexGridSizer* grid(int columns, std::initializer_list<int> growable)
{
    auto* sizer = new wxFlexGridSizer(0, columns, 0, 0);
    for (int column : growable)
        sizer->AddGrowableCol(column);
    sizer->SetFlexibleDirection(wxBOTH);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

// With the default wxNullFont, IsOk fails and the label keeps the font Label::create gave it.
wxStaticText* label(wxWindow* parent, const wxString& text, const wxFont& font = wxNullFont)
{
    auto* cell = Label::create(parent, text);
    if (font.IsOk())
        cell->SetFont(font);
    return cell;
}

// The initial value, minimum and maximum all come from the control's SynthControls range.
wxSlider* slider(wxWindow* parent, SynthControls::Control control)
{
    const SynthControls::Range range = SynthControls::range(control);
    return new wxSlider(parent, wxID_ANY, range.initial, range.minimum, range.maximum, wxDefaultPosition,
                        wxDefaultSize, kSliderStyle);
}

// Read-only, and without a length limit: the program sets texts such as "INST." whole.
// Wide enough for the longest text inside GTK's padding.
wxTextCtrl* valueField(wxWindow* parent)
{
    // The field starts at the floor width and is widened below.
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kValueFieldWidth, -1),
                                 wxTE_READONLY | wxTE_CENTRE);
    // Each sample text is measured and converted to a control size, which adds the native padding;
    // the widest wins. For example, if "INST." needs 46 pixels the field becomes 46 wide, and if
    // both texts fit in 40 it stays at 40.
    int widest = kValueFieldWidth;
    for (const char* text : {"INST.", "-128"})
        widest = std::max(widest, field->GetSizeFromTextSize(field->GetTextExtent(text)).x);
    // Setting both the minimum and the current size stops the sizer from shrinking the field and
    // shows the width at once.
    field->SetMinSize(wxSize(widest, -1));
    field->SetSize(wxSize(widest, -1));
    field->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    field->SetToolTip(kValueTip);
    return field;
}

} // namespace

// Eighteen pairs: four velocity sliders, five for each envelope and four filter sliders. Each
// member pointer is read in connectControls, so every slider must already be created by then.
const std::array<SoundSynthPanel::SliderConnection, 18>& SoundSynthPanel::sliderConnections()
{
    static const std::array<SliderConnection, 18> table = {{
        {&SoundSynthPanel::m_velocity_attack_slider, &SoundSynthPanel::OnVelocityAttackSliderChange},
        {&SoundSynthPanel::m_velocity_release_slider, &SoundSynthPanel::OnVelocityReleaseSliderChange},
        {&SoundSynthPanel::m_velocity_vca_peak_slider, &SoundSynthPanel::OnVelocityVCAPeakSliderChange},
        {&SoundSynthPanel::m_velocity_vcf_peak_slider, &SoundSynthPanel::OnVelocityVFCPeakSliderChange},
        {&SoundSynthPanel::m_amp_attack_slider, &SoundSynthPanel::OnAmpAttackSliderChange},
        {&SoundSynthPanel::m_amp_decay_slider, &SoundSynthPanel::OnAmpDecaySliderChange},
        {&SoundSynthPanel::m_amp_sustain_slider, &SoundSynthPanel::OnAmpSustainSliderChange},
        {&SoundSynthPanel::m_amp_release_slider, &SoundSynthPanel::OnAmpReleaseSliderChange},
        {&SoundSynthPanel::m_amp_alt_release_slider, &SoundSynthPanel::OnAmpAltReleaseSliderChange},
        {&SoundSynthPanel::m_filter_attack_slider, &SoundSynthPanel::OnFilterAttackSliderChange},
        {&SoundSynthPanel::m_filter_decay_slider, &SoundSynthPanel::OnFilterDecaySliderChange},
        {&SoundSynthPanel::m_filter_sustain_slider, &SoundSynthPanel::OnFilterSustainSliderChange},
        {&SoundSynthPanel::m_filter_release_slider, &SoundSynthPanel::OnFilterReleaseSliderChange},
        {&SoundSynthPanel::m_filter_alt_release_slider, &SoundSynthPanel::OnFilterAltReleaseSliderChange},
        {&SoundSynthPanel::m_filter_cutoff_slider, &SoundSynthPanel::OnFilterCutoffSliderChange},
        {&SoundSynthPanel::m_filter_resonance_slider, &SoundSynthPanel::OnFilterResonanceSliderChange},
        {&SoundSynthPanel::m_filter_env_amount_slider, &SoundSynthPanel::OnFilterEnvelopeAmountSliderChange},
        {&SoundSynthPanel::m_filter_kb_track_slider, &SoundSynthPanel::OnFilterKeyboardTrackSliderChange},
    }};
    return table;
}

// Entry i handles toggle i, which carries the label i + 1.
const std::array<SoundSynthPanel::CommandHandler, SoundSynthPanel::kMaps>& SoundSynthPanel::usedInMapHandlers()
{
    static const std::array<CommandHandler, kMaps> table = {
        &SoundSynthPanel::OnUsedInMap1, &SoundSynthPanel::OnUsedInMap2, &SoundSynthPanel::OnUsedInMap3,
        &SoundSynthPanel::OnUsedInMap4, &SoundSynthPanel::OnUsedInMap5, &SoundSynthPanel::OnUsedInMap6,
        &SoundSynthPanel::OnUsedInMap7, &SoundSynthPanel::OnUsedInMap8,
    };
    return table;
}

// The same handler set is passed to every context menu; their order must match what
// SoundCommandMenu::Handlers expects.
const SoundCommandMenu::Handlers<SoundSynthPanel>& SoundSynthPanel::commandHandlers()
{
    static const SoundCommandMenu::Handlers<SoundSynthPanel> handlers = {
        &SoundSynthPanel::OnLoad,        &SoundSynthPanel::OnSave,         &SoundSynthPanel::OnGetSound,
        &SoundSynthPanel::OnGetSoundParam, &SoundSynthPanel::OnCopy,       &SoundSynthPanel::OnCopyParamToAll,
        &SoundSynthPanel::OnDeleteSound, &SoundSynthPanel::OnImport,       &SoundSynthPanel::OnExport,
        &SoundSynthPanel::OnWaveGen,     &SoundSynthPanel::OnPurge,
    };
    return handlers;
}

SoundSynthPanel::SoundSynthPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    // The cells fill row by row, so the first four Adds form the top row (graphs, velocity, maps)
    // and the next four the bottom row; the first three columns share extra width.
    wxFlexGridSizer* page = grid(4, {0, 1, 2});
    page->Add(createGraphPanel("VCA Envelope Graph", m_vca_env_panel, m_vca_env_graph), 1, wxEXPAND | wxALL, 5);
    page->Add(createGraphPanel("VCF Envelope Graph", m_vcf_env_panel, m_vcf_env_graph), 1, wxEXPAND | wxALL, 5);
    // Only the VCF graph gets this tip; it is also the only graph bound to OnLeftDown.
    m_vcf_env_graph->SetToolTip(kVcfGraphTip);
    page->Add(createVelocityPanel(), 1, wxEXPAND | wxALL, 5);
    // The map panel is not expanded; it keeps its own size at the right of its cell.
    page->Add(createUsedInMapPanel(), 1, wxALIGN_RIGHT | wxRIGHT, 5);
    // Cells that expand take no alignment flags: they fill their cell.
    page->Add(createEnvelopePanel(false), 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    page->Add(createEnvelopePanel(true), 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    page->Add(createFilterPanel(), 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The bottom row's fourth cell, under the map toggles.
    page->Add(kRightSpacer.x, kRightSpacer.y, 1, wxALIGN_RIGHT, 5);
    SetSizer(page);
    // As wide as its contents ask before the page's font takes effect, and the height it
    // was drawn with; once drawn, as large as they need in its font. The main window's
    // page scrolls over what does not fit.
    SetMinSize(wxSize(page->CalcMin().x, kHeight));
    Layout();
    // The page's own menu comes after the seven group panels' menus, because those panels were
    // built inside the Add calls above.
    addContextMenu(this);
    // This must follow every create* call, since it dereferences the control members those calls
    // set.
    connectControls(true);
    // The callback captures this, so it must not run after the panel is gone.
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] { fitToDrawnFont(); });
}

// The labels are measured again: the value fields and buttons hold their size.
void SoundSynthPanel::fitToDrawnFont()
{
    // The labels are measured first so the CalcMin inside keepLeastSize sees their new sizes.
    PageFont::remeasureLabels(this);
    keepLeastSize();
    PageFont::fitAround(this);
}

// The height the page was drawn with, or more where its rows need it; never narrower than
// it was first measured (its panels keep the width they are made with).
void SoundSynthPanel::keepLeastSize()
{
    // For example, a first minimum of 900 wide and contents now needing 950 by 380 give a minimum
    // of 950 by 410.
    const wxSize contents = GetSizer()->CalcMin();
    SetMinSize(wxSize(std::max(GetMinSize().x, contents.x), std::max(kHeight, contents.y)));
}

SoundSynthPanel::~SoundSynthPanel()
{
    // The handlers are removed while the child controls still exist; the base destructor destroys
    // those controls later.
    connectControls(false);
    // The menus go here, while the windows that own them are still alive.
    m_menus.clear();
}

// Both modes use the same control, handler and this triples, because Unbind only removes a binding
// that matches the one Bind made.
void SoundSynthPanel::connectControls(bool connect)
{
    for (const SliderConnection& connection : sliderConnections()) {
        // The stored member pointer, applied to this panel.
        wxSlider* control = this->*connection.slider;
        // All nine scroll types go to one handler, so a single drag can deliver several events to
        // it.
        for (const auto& type : kScrollEvents) {
            if (connect)
                control->Bind(type, connection.handler, this);
            else
                control->Unbind(type, connection.handler, this);
        }
    }
    // Toggle map receives usedInMapHandlers()[map], the handler at the same index.
    for (int map = 0; map < kMaps; ++map) {
        if (connect)
            m_used_in_map[map]->Bind(wxEVT_TOGGLEBUTTON, usedInMapHandlers()[map], this);
        else
            m_used_in_map[map]->Unbind(wxEVT_TOGGLEBUTTON, usedInMapHandlers()[map], this);
    }
    // Only the VCF graph reports left presses.
    if (connect)
        m_vcf_env_graph->Bind(wxEVT_LEFT_DOWN, &SoundSynthPanel::OnLeftDown, this);
    else
        m_vcf_env_graph->Unbind(wxEVT_LEFT_DOWN, &SoundSynthPanel::OnLeftDown, this);
}

void SoundSynthPanel::addContextMenu(wxWindow* owner)
{
    // One menu per owner window, kept alive by m_menus until the destructor clears it.
    m_menus.push_back(std::make_unique<Menu>(*owner, *this, this, commandHandlers()));
}

// Every group panel is a direct child of the page.
wxPanel* SoundSynthPanel::newGroupPanel(long style)
{
    return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
}

// The panel is laid out and then fitted, so its first size is what its cells need; it then gets
// its context menu.
void SoundSynthPanel::finishGroupPanel(wxPanel* panel, wxSizer* cells)
{
    panel->SetSizer(cells);
    panel->Layout();
    cells->Fit(panel);
    addContextMenu(panel);
}

wxPanel* SoundSynthPanel::createGraphPanel(const wxString& title, wxPanel*& panel, EnvDisp*& graph)
{
    // Both out-parameters are assigned here, which is how the constructor fills m_vca_* and
    // m_vcf_*.
    panel = newGroupPanel(wxTAB_TRAVERSAL);
    panel->SetFont(tahomaBold()); // the box title takes it over
    auto* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, title), wxVERTICAL);
    // The graph is a child of the static box rather than of the panel.
    graph = new EnvDisp(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, kGraphSize);
    box->Add(graph, 1, wxEXPAND, 0);
    finishGroupPanel(panel, box);
    return panel;
}

wxPanel* SoundSynthPanel::createVelocityPanel()
{
    using namespace SynthControls;
    // The velocity group is stored in m_panel64111.
    m_panel64111 = newGroupPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    wxPanel* p = m_panel64111;
    wxFlexGridSizer* cells = grid(4, {0, 1, 2, 3});
    // The header row has four cells; only the third holds text, and the empty labels keep the
    // other columns aligned.
    cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    cells->Add(label(p, "", tahomaBold()), 0, wxALIGN_RIGHT | wxLEFT | wxTOP, 5);
    cells->Add(label(p, "Velocity", tahomaBold()), 0, wxTOP, 5);
    cells->Add(label(p, ""), 0, wxALIGN_RIGHT | wxRIGHT | wxTOP, 5);
    m_velocity_attack_slider = slider(p, VELOCITY_ATTACK);
    m_velocity_release_slider = slider(p, VELOCITY_RELEASE);
    m_velocity_vca_peak_slider = slider(p, VELOCITY_VCA_PEAK);
    m_velocity_vcf_peak_slider = slider(p, VELOCITY_VCF_PEAK);
    // The second row holds the sliders in the same column order as the labels and value fields
    // below them.
    for (wxSlider* control : {m_velocity_attack_slider, m_velocity_release_slider, m_velocity_vca_peak_slider,
                              m_velocity_vcf_peak_slider})
        cells->Add(control, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    cells->Add(label(p, "Attack"), 1, wxALIGN_RIGHT | wxRIGHT, 5);
    cells->Add(label(p, "Release"), 1, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "VCA Peak"), 1, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "VCF Peak"), 1, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxBOTTOM, 5);
    m_velocity_attack_value = valueField(p);
    m_velocity_release_value = valueField(p);
    m_velocity_vca_peak_value = valueField(p);
    m_velocity_vcf_peak_value = valueField(p);
    cells->Add(m_velocity_attack_value, 0, wxALIGN_RIGHT, 5);
    cells->Add(m_velocity_release_value, 0, wxALIGN_RIGHT, 5);
    cells->Add(m_velocity_vca_peak_value, 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    cells->Add(m_velocity_vcf_peak_value, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    finishGroupPanel(p, cells);
    return p;
}

wxPanel* SoundSynthPanel::createUsedInMapPanel()
{
    // The map group is stored in m_panel62.
    m_panel62 = newGroupPanel(wxTAB_TRAVERSAL);
    wxPanel* p = m_panel62;
    // Two columns with no growable column.
    wxFlexGridSizer* cells = grid(2, {});
    // An empty first row, then the title split across the second.
    cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT, 5);
    cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT, 5);
    // The title in two halves that meet at the column border.
    cells->Add(label(p, "Used "), 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxBOTTOM, 5);
    cells->Add(label(p, "in Map"), 1, wxALIGN_BOTTOM | wxBOTTOM, 5);
    // Two per row: buttons 1 and 2 share the first button row, 3 and 4 the next, and so on down to
    // 7 and 8.
    for (int map = 0; map < kMaps; ++map) {
        m_used_in_map[map] = new wxToggleButton(p, wxID_ANY, wxString::Format("%d", map + 1), wxDefaultPosition,
                                                wxDefaultSize, wxDOUBLE_BORDER | wxBU_EXACTFIT);
        // 32 pixels for "1" and "2", 30 for the rest, or what GTK needs to draw the text.
        PageFont::holdSize(m_used_in_map[map], map < 2 ? 32 : 30);
        cells->Add(m_used_in_map[map], 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    }
    finishGroupPanel(p, cells);
    return p;
}

wxPanel* SoundSynthPanel::createEnvelopePanel(bool filter)
{
    using namespace SynthControls;
    // One builder serves both envelope groups: filter picks the FILTER_* controls and m_panel641,
    // otherwise the AMP_* controls and m_panel59.
    wxPanel* p = newGroupPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    (filter ? m_panel641 : m_panel59) = p;
    // Five columns; the middle column (index 2) does not take extra width.
    wxFlexGridSizer* cells = grid(5, {0, 1, 3, 4});
    // The header row has five cells, with the title split across columns three and four.
    cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    cells->Add(label(p, "", tahomaBold()), 0, wxALIGN_RIGHT | wxLEFT | wxTOP, 5);
    // "VCA Envel" + "ope": one word centred over the five sliders.
    cells->Add(label(p, filter ? "VCF Envel" : "VCA Envel", tahomaBold()), 0, wxALIGN_RIGHT | wxTOP, 5);
    if (filter) {
        cells->Add(label(p, "ope", tahomaBold()), 0, wxTOP, 5);
        cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    } else {
        // The VCA half uses a bold font at the normal font's size, while the VCF header keeps the
        // 8-point bold font for both halves.
        const wxFont normal(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
        cells->Add(label(p, "ope", normal), 0, wxRIGHT | wxTOP, 5);
        cells->Add(label(p, ""), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, 5);
    }
    // The five controls are expected to be consecutive in SynthControls: first + 4 is the second
    // release, e.g. AMP_ATTACK + 4.
    const Control first = filter ? FILTER_ATTACK : AMP_ATTACK;
    // Pointers to the chosen members let one loop assign either set.
    wxSlider** sliders[] = {filter ? &m_filter_attack_slider : &m_amp_attack_slider,
                            filter ? &m_filter_decay_slider : &m_amp_decay_slider,
                            filter ? &m_filter_sustain_slider : &m_amp_sustain_slider,
                            filter ? &m_filter_release_slider : &m_amp_release_slider,
                            filter ? &m_filter_alt_release_slider : &m_amp_alt_release_slider};
    wxTextCtrl** values[] = {filter ? &m_filter_attack_value : &m_amp_attack_value,
                             filter ? &m_filter_decay_value : &m_amp_decay_value,
                             filter ? &m_filter_sustain_value : &m_amp_sustain_value,
                             filter ? &m_filter_release_value : &m_amp_release_value,
                             filter ? &m_filter_alt_release_value : &m_amp_alt_release_value};
    for (int i = 0; i < 5; ++i) {
        *sliders[i] = slider(p, Control(first + i));
        cells->Add(*sliders[i], 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);
    }
    cells->Add(label(p, "Attack"), 0, wxALIGN_RIGHT | wxRIGHT, 5);
    cells->Add(label(p, "Decay"), 0, wxALIGN_RIGHT | wxRIGHT, 5);
    cells->Add(label(p, "Sustain"), 0, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "Release"), 0, wxALIGN_RIGHT | wxLEFT, 5);
    cells->Add(label(p, "   2nd Rel."), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    // Per-column flags for the five value fields, in slider order.
    const int valueFlags[] = {wxALIGN_RIGHT | wxBOTTOM, wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT,
                              wxALIGN_RIGHT | wxLEFT | wxRIGHT};
    for (int i = 0; i < 5; ++i) {
        *values[i] = valueField(p);
        cells->Add(*values[i], 0, valueFlags[i], 5);
    }
    finishGroupPanel(p, cells);
    return p;
}

wxPanel* SoundSynthPanel::createFilterPanel()
{
    using namespace SynthControls;
    // The filter group is stored in m_panel6411.
    m_panel6411 = newGroupPanel(wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    wxPanel* p = m_panel6411;
    wxFlexGridSizer* cells = grid(4, {0, 1, 2, 3});
    cells->Add(label(p, ""), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    cells->Add(label(p, "", tahomaBold()), 0, wxALIGN_RIGHT | wxLEFT | wxTOP, 5);
    cells->Add(label(p, "Filter", tahomaBold()), 0, wxRIGHT | wxTOP, 5);
    cells->Add(label(p, ""), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, 5);
    m_filter_cutoff_slider = slider(p, FILTER_CUTOFF);
    m_filter_resonance_slider = slider(p, FILTER_RESONANCE);
    m_filter_env_amount_slider = slider(p, FILTER_ENV_AMOUNT);
    m_filter_kb_track_slider = slider(p, FILTER_KB_TRACK);
    m_filter_kb_track_slider->SetToolTip(kTrackTip);
    // The filter sliders expand to fill their columns, unlike the envelope sliders, which are only
    // centred.
    cells->Add(m_filter_cutoff_slider, 1, wxEXPAND | wxLEFT | wxRIGHT, kWideSliderBorder);
    cells->Add(m_filter_resonance_slider, 1, wxEXPAND | wxLEFT | wxRIGHT, kWideSliderBorder);
    cells->Add(m_filter_env_amount_slider, 1, wxEXPAND | wxLEFT | wxRIGHT, kWideSliderBorder);
    cells->Add(m_filter_kb_track_slider, 1, wxEXPAND | wxLEFT | wxRIGHT, kTrackSliderBorder);
    cells->Add(label(p, " Cutoff  "), 1, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "  Reson. "), 1, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "Env. Amt"), 1, wxALIGN_RIGHT, 5);
    cells->Add(label(p, "KB Track"), 1, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    m_filter_cutoff_value = valueField(p);
    m_filter_resonance_value = valueField(p);
    m_filter_env_amount_value = valueField(p);
    m_filter_kb_track_value = valueField(p);
    cells->Add(m_filter_cutoff_value, 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    cells->Add(m_filter_resonance_value, 0, wxALIGN_RIGHT, 5);
    cells->Add(m_filter_env_amount_value, 0, wxALIGN_RIGHT, 5);
    // Unlike the other three fields, the keyboard-tracking field has proportion 1 and is aligned
    // to the bottom of its cell.
    cells->Add(m_filter_kb_track_value, 1, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    finishGroupPanel(p, cells);
    return p;
}
