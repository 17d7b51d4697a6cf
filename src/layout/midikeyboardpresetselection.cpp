/*
 * Builds a fixed-width panel holding one row of twelve toggle buttons, numbered 1 to 12, and sends
 * each button's toggle event to its own virtual handler. The buttons use a bold, slanted face at
 * the desktop's default point size, and each takes an equal share of the row. The constructor
 * creates and lays out the buttons before it connects them. The destructor disconnects the same
 * button and handler pairs. Both look the handlers up through handlerOf, so connecting and
 * disconnecting always agree on which handler belongs to which button.
 */
#include "layout/midikeyboardpresetselection.h"

#include "controls/blacktogglebutton.h"

#include <algorithm>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

// Maps a zero-based button index to its handler: 0 gives OnSelectPreset1 and 11 gives
// OnSelectPreset12. Callers pass only 0..kPresets-1. The table is static, so both the constructor
// and the destructor get the same function pointers, which Disconnect needs in order to match.
wxObjectEventFunction MIDIKeyboardPresetSelection::handlerOf(int button)
{
    static const wxObjectEventFunction handlers[kPresets] = {
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset1),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset2),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset3),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset4),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset5),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset6),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset7),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset8),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset9),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset10),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset11),
        wxCommandEventHandler(MIDIKeyboardPresetSelection::OnSelectPreset12)};
    return handlers[button];
}

MIDIKeyboardPresetSelection::MIDIKeyboardPresetSelection(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                         const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style)
{
    // Equal minimum and maximum widths fix the panel at kWidth (995) pixels, while -1 leaves the
    // height to the sizer.
    SetMinSize(wxSize(kWidth, -1));
    SetMaxSize(wxSize(kWidth, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Taking the point size from the system GUI font lets the numbers follow the desktop's text
    // size instead of a fixed size.
    const int points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    const wxFont font(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, wxFONTWEIGHT_BOLD, false, wxEmptyString);
    for (int i = 0; i < kPresets; ++i) {
        // Exact fit: the toolkit's 80-pixel minimum for buttons would not let twelve share
        // the row; the row's width is shared out equally all the same.
        auto* button = new BlackToggleButton(this, wxID_ANY, wxString::Format("%d", i + 1), wxDefaultPosition,
                                             wxDefaultSize, wxBORDER_THEME | wxBU_EXACTFIT);
        button->SetFont(font);
        // Proportion 1 splits the row's width equally among the twelve buttons, each with a
        // 5-pixel border on every side.
        row->Add(button, 1, wxALL, 5);
        m_presetButton[i] = button;
    }
    SetSizer(row);
    // As high as GTK's buttons and their borders need, where that is more than asked for.
    if (GetSize().y < row->CalcMin().y)
        SetSize(GetSize().x, row->CalcMin().y);
    Layout();
    // Button i is connected to handlerOf(i), so button "3" (index 2) reports to OnSelectPreset3.
    for (int i = 0; i < kPresets; ++i)
        m_presetButton[i]->Connect(wxEVT_TOGGLEBUTTON, handlerOf(i), nullptr, this);
}

MIDIKeyboardPresetSelection::~MIDIKeyboardPresetSelection()
{
    // Disconnect must get exactly the event type, handler and sink given to Connect, so it repeats
    // the constructor's arguments.
    for (int i = 0; i < kPresets; ++i)
        m_presetButton[i]->Disconnect(wxEVT_TOGGLEBUTTON, handlerOf(i), nullptr, this);
}
