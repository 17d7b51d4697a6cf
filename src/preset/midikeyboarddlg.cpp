/*
 * Builds the MIDI keyboard window from three parts: the preset button row, the modulation wheel
 * slider and the preset keyboard. A click in the row reaches presetSelected, which hands the
 * preset to the main panel's activatePreset, or shows it here directly when there is no panel.
 * activatePreset only updates what is shown: the keyboard's drawn preset and the pressed button.
 * The wheel and the keys share one MidiPortOpener, so a failure to open the ports is reported once
 * for both. setMIDIInhibit keeps two flags in step: the keys read the keyboard's flag and the
 * wheel reads the dialog's.
 */
#include "preset/midikeyboarddlg.h"

#include "app/mypanel.h"
#include "controls/pagefont.h"
#include "core/midi/midi.h"
#include "preset/midikeypresetsel.h"
#include "preset/presetkeyboard.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/tglbtn.h>

namespace {
// Wheel width in pixels at the default font; the minimum size below scales it to the actual font.
constexpr int kWheelWidth = 50;
// Shared by the wheel and the keyboard so the two line up in one row.
constexpr int kKeysHeight = 150;
constexpr int kKeysWidthLess = 90; // the wheel and the spacers beside the keyboard
} // namespace

// Every way of moving the wheel sends its position.
wxBEGIN_EVENT_TABLE(MIDIKeyboardDlg, wxDialog)
    EVT_COMMAND_SCROLL_TOP(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_BOTTOM(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_LINEUP(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_LINEDOWN(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_PAGEUP(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_PAGEDOWN(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_THUMBTRACK(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_THUMBRELEASE(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
    EVT_COMMAND_SCROLL_CHANGED(MIDIKeyboardDlg::kWheelId, MIDIKeyboardDlg::OnModWheelChange)
wxEND_EVENT_TABLE()

MIDIKeyboardDlg::MIDIKeyboardDlg(const wxString& title, const wxPoint& position, int width, int height,
                                 MyPanel* panel, MIDI* midi, Ziduz2000* image)
    : wxDialog(nullptr, wxID_ANY, title, position, wxSize(width, height), kStyle), m_panel(panel), m_midi(midi),
      m_opener(midi)
{
    // First: the controls made below inherit the font. The dialog has no parent of its own:
    // it takes the main window's through the panel.
    m_font = std::make_unique<DialogFont>(*this, panel, DialogFont::Sizing::KeepSize);
    // The column holds a 10-pixel top margin, the button row, a 10-pixel gap, then the playing row
    // of wheel and keyboard.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddSpacer(10);
    // The dialog is both the row's parent window and the receiver of its clicks through
    // presetSelected.
    m_presetRow = new MIDIKeyPresetSelImpl(this, this);
    buttons->Add(m_presetRow, 0, 0, 0);
    column->Add(buttons, 0, 0, 0);
    column->AddSpacer(10);

    auto* playing = new wxBoxSizer(wxHORIZONTAL);
    playing->AddSpacer(10);
    // The range 0..127 is a MIDI controller value's span; wxSL_INVERSE puts the maximum at the top
    // and wxSL_LABELS shows the number.
    m_modWheel = new wxSlider(this, kWheelId, 0, 0, 127, wxDefaultPosition, wxSize(kWheelWidth, kKeysHeight),
                              wxSL_VERTICAL | wxSL_LABELS | wxSL_INVERSE);
    // Its value's digits sit beside the thumb: wider with a larger font, or the thumb is cut.
    m_modWheel->SetMinSize(wxSize(PageFont::scaled(m_modWheel, kWheelWidth), kKeysHeight));
    playing->Add(m_modWheel, 0, 0, 0);
    playing->AddSpacer(5);
    // The width leaves room for the wheel and spacers: a 700-pixel dialog gives a 610-pixel
    // keyboard. With no controller it plays notes rather than setting split points, and it starts
    // on preset 0.
    m_keyboard = new PresetKeyboard(this, wxID_ANY, wxDefaultPosition, wxSize(width - kKeysWidthLess, kKeysHeight),
                                    nullptr, image, midi, 0);
    // The keys use the dialog's opener, so a failed opening by the wheel and then a key press is
    // reported only once.
    m_keyboard->setPortOpener(&m_opener);
    playing->Add(m_keyboard, 0, 0, 0);
    column->Add(playing, 0, 0, 0);
    SetSizer(column);
    // Matches m_inhibit's initial false, so the two flags start in step.
    m_keyboard->setMIDIInhibit(false);
    Bind(wxEVT_CLOSE_WINDOW, &MIDIKeyboardDlg::OnClose, this);
}

MIDIKeyboardDlg::~MIDIKeyboardDlg()
{
    delete m_keyboard;
    m_keyboard = nullptr;
    delete m_presetRow;
    m_presetRow = nullptr;
}

// Both flags change together: the keyboard's noteOn and noteOff read its own flag, and
// OnModWheelChange reads m_inhibit.
void MIDIKeyboardDlg::setMIDIInhibit(bool inhibit)
{
    m_keyboard->setMIDIInhibit(inhibit);
    m_inhibit = inhibit;
}

// Only shows the preset: it sends nothing and never calls presetSelected, so a call from the panel
// cannot come back to the panel.
void MIDIKeyboardDlg::activatePreset(unsigned char preset)
{
    m_keyboard->setPreset(preset);
    m_presetRow->selectPreset(preset);
}

void MIDIKeyboardDlg::presetSelected(unsigned char preset)
{
    if (m_panel != nullptr)
        m_panel->activatePreset(preset);
    else
        activatePreset(preset);
}

// With no MIDI, or while a transfer inhibits sending, the wheel sends nothing and the ports are
// not opened. The slider's 0..127 value fits the controller byte.
void MIDIKeyboardDlg::OnModWheelChange(wxScrollEvent&)
{
    if (m_midi == nullptr || m_inhibit)
        return;
    // Opens the ports only if they are closed; a failure is reported at most once until the ports
    // open or the report is rearmed.
    if (m_opener.open())
        m_midi->sendController(kModWheelController, static_cast<unsigned char>(m_modWheel->GetValue()));
}

void MIDIKeyboardDlg::OnClose(wxCloseEvent&)
{
    // Not destroyed: the main panel owns the window and shows it again from the menu.
    Hide();
}

wxToggleButton* MIDIKeyboardDlg::getPresetButton(unsigned index) const
{
    // The index is used as given, so the caller passes a preset the row has a button for.
    return m_presetRow->m_presetButton[index];
}
