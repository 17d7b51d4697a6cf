#include "preset/midikeyboarddlg.h"

#include "app/mypanel.h"
#include "controls/keyboard.h"
#include "core/midi/midi.h"

#include <algorithm>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kButtonWidth = 40;
constexpr int kKeysHeight = 100;
} // namespace

// The window's playable keyboard: each key sends its note to the instrument, opening the
// ports first when they are closed, unless the window is inhibited. A release only
// sends when the ports are open: a failed opening must not be tried (and reported) twice.
class MidiKeys : public Keyboard
{
public:
    MidiKeys(wxWindow* parent, const wxSize& size, MIDI* midi) : Keyboard(parent, wxID_ANY, wxDefaultPosition, size), m_midi(midi) {}

    void setInhibit(bool inhibit) { m_inhibit = inhibit; }

    void noteOn() override
    {
        // A click on a key's top edge has velocity 0, which MIDI reads as a note-off:
        // the key would look pressed and play nothing.
        if (playable() && (m_midi->isMIDIopen() || m_midi->init()))
            m_midi->sendNoteOn(currentNote, std::max<unsigned char>(currentVelocity, 1));
    }

    void noteOff() override
    {
        if (playable() && m_midi->isMIDIopen())
            m_midi->sendNoteOff(currentNote, currentVelocity);
    }

private:
    bool playable() const { return !m_inhibit && m_midi != nullptr; }

    MIDI* m_midi;
    bool m_inhibit = false;
};

MIDIKeyboardDlg::MIDIKeyboardDlg(const wxString& title, const wxPoint& position, int width, int height,
                                 MyPanel* panel, MIDI* midi, Ziduz2000* image)
    : wxDialog(nullptr, wxID_ANY, title, position, wxSize(width, height), kStyle), m_panel(panel), m_midi(midi),
      m_image(image)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    column->Add(createPresetRow(), 0, wxLEFT, 5);
    column->AddSpacer(10);
    m_keys = new MidiKeys(this, wxSize(width - 20, kKeysHeight), midi);
    column->Add(m_keys, 0, wxLEFT, 5);
    SetSizer(column);
    Bind(wxEVT_CLOSE_WINDOW, &MIDIKeyboardDlg::OnClose, this);
}

wxSizer* MIDIKeyboardDlg::createPresetRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (unsigned i = 0; i < kPresets; ++i) {
        auto preset = static_cast<unsigned char>(i);
        m_buttons[i] = new wxToggleButton(this, wxID_ANY, wxString::Format("%u", i + 1), wxDefaultPosition,
                                          wxSize(kButtonWidth, -1));
        m_buttons[i]->Bind(wxEVT_TOGGLEBUTTON, [this, preset](wxCommandEvent&) { presetSelected(preset); });
        row->Add(m_buttons[i], 0, wxALL, 3);
    }
    return row;
}

void MIDIKeyboardDlg::setMIDIInhibit(bool inhibit)
{
    m_inhibit = inhibit;
    m_keys->setInhibit(inhibit);
}

void MIDIKeyboardDlg::activatePreset(unsigned char preset)
{
    for (unsigned i = 0; i < kPresets; ++i)
        m_buttons[i]->SetValue(i == preset);
}

void MIDIKeyboardDlg::presetSelected(unsigned char preset)
{
    if (m_panel != nullptr)
        m_panel->activatePreset(preset);
    else
        activatePreset(preset);
}

void MIDIKeyboardDlg::OnClose(wxCloseEvent&)
{
    // Not destroyed: the main panel owns the window and shows it again from the menu.
    Hide();
}

wxWindow* MIDIKeyboardDlg::getKeys() const
{
    return m_keys;
}
