#pragma once
// The main window on its fakes with the preset page at hand: the page's controls driven
// by the events a user's clicks raise, and optionally the simulated instrument at the far
// end of the wire, on a manual clock.
#include "test_shell_fixture.h"

#include "app/mainmenu.h"
#include "controls/keyboardgeometry.h"
#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "preset/presetkeyboard.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <memory>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

// What a user's actions raise on the page's controls.
namespace userinput {
inline void choose(wxChoice* choice, int position)
{
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->GetEventHandler()->ProcessEvent(event);
}

inline void setCheck(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

inline void moveSlider(wxSlider* slider, int value, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
{
    slider->SetValue(value);
    wxScrollEvent event(type, slider->GetId(), value, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

// Types the text, then presses Enter.
inline void enter(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
    event.SetEventObject(field);
    event.SetString(text);
    field->GetEventHandler()->ProcessEvent(event);
}

// A point inside a key of a keyboard: low on a white key, in the middle of a black one.
inline wxPoint keyPoint(Keyboard* keys, unsigned char note)
{
    const wxRect key = KeyboardGeometry(keys->GetSize()).keyRects(note).outline;
    const int down = KeyboardGeometry::isBlackKey(note) ? key.height / 2 : key.height * 7 / 8;
    return key.GetPosition() + wxPoint(key.width / 2, down);
}

// The left button going down (or up) over a key.
inline void mouseOnKey(Keyboard* keys, wxEventType type, unsigned char note)
{
    wxMouseEvent event(type);
    event.SetEventObject(keys);
    event.SetPosition(keyPoint(keys, note));
    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
    keys->GetEventHandler()->ProcessEvent(event);
}

inline void clickKey(Keyboard* keys, unsigned char note)
{
    mouseOnKey(keys, wxEVT_LEFT_DOWN, note);
    mouseOnKey(keys, wxEVT_LEFT_UP, note);
}

// The menu item `label` of a context menu, chosen: it reports to the page.
inline void chooseMenuItem(wxWindow* page, wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetItemLabelText() != label)
            continue;
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }
}

// A click flips the button before it reports.
inline void click(wxToggleButton* button)
{
    button->SetValue(!button->GetValue());
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(button->GetValue() ? 1 : 0);
    button->GetEventHandler()->ProcessEvent(event);
}
} // namespace userinput

class PresetTest : public ShellTest
{
protected:
    void TearDown() override
    {
        // The link listens on the wire, which goes with the window.
        link.reset();
        ShellTest::TearDown();
    }

    // The window with the simulated instrument on the wire; the engine runs on `clock`.
    void startWithInstrument()
    {
        start();
        panel()->getImage()->setClock(clock);
        link = std::make_unique<SimLink>(instrument, *wire, clock);
    }

    // Lets the engine and the instrument run until no transfer is left.
    bool runTransfers(long limitMs = 60000)
    {
        return link->runUntil(
            [this] {
                guitest::pump(0);
                return !panel()->getTransferInProgress();
            },
            limitMs);
    }

    std::size_t presetsSent() const
    {
        return instrument.transcript().count(SimDirection::ToInstrument, SimMsg::PresetParam);
    }

    MyPresetParam* controller() const { return panel()->getPresetPage(); }
    PresetPanelImpl* page() const { return controller()->getPage(); }
    Ziduz2000* image() const { return panel()->getImage(); }
    PresetRecord& record(unsigned preset) const { return image()->m_preset_ast[preset]; }

    void showPresetsTab()
    {
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_PRESETS);
        guitest::pump(50);
    }

    ManualClock clock;
    SimInstrument instrument;
    std::unique_ptr<SimLink> link;
};
