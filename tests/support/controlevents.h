#pragma once
// A control changed the way the user changes it: the new value, then the event the
// toolkit sends for that change, delivered to the control's own handler (from where a
// command event travels up to the page, as a real one does).
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace guitest {

namespace detail {
inline void deliver(wxWindow* control, wxEvent& event)
{
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// An entry picked from a control's list: the selection moves, then the control reports it.
template <class ListControl>
void chooseItem(ListControl* control, int item, wxEventType type)
{
    control->SetSelection(item);
    wxCommandEvent event(type, control->GetId());
    event.SetInt(item);
    event.SetString(control->GetString(static_cast<unsigned>(item)));
    deliver(control, event);
}
} // namespace detail

inline void moveSlider(wxSlider* slider, int value, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
{
    slider->SetValue(value);
    wxScrollEvent event(type, slider->GetId(), value, slider->HasFlag(wxSL_VERTICAL) ? wxVERTICAL : wxHORIZONTAL);
    detail::deliver(slider, event);
}

inline void chooseRadio(wxRadioBox* box, int item)
{
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetInt(item);
    detail::deliver(box, event);
}

inline void chooseComboItem(wxComboBox* combo, int item) { detail::chooseItem(combo, item, wxEVT_COMBOBOX); }

// The combo box that draws its own list reports the same way.
inline void chooseComboItem(wxOwnerDrawnComboBox* combo, int item) { detail::chooseItem(combo, item, wxEVT_COMBOBOX); }

inline void chooseChoiceItem(wxChoice* choice, int item) { detail::chooseItem(choice, item, wxEVT_CHOICE); }

// Text typed into an editable combo box: the text changes and the toolkit reports it.
inline void typeIntoCombo(wxComboBox* combo, const wxString& text)
{
    combo->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT, combo->GetId());
    event.SetString(text);
    detail::deliver(combo, event);
}

inline void clickButton(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    detail::deliver(button, event);
}

inline void setToggle(wxToggleButton* button, bool on)
{
    button->SetValue(on);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
    event.SetInt(on ? 1 : 0);
    detail::deliver(button, event);
}

// A click flips the button before it reports.
inline void clickToggle(wxToggleButton* button) { setToggle(button, !button->GetValue()); }

inline void setCheck(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(on ? 1 : 0);
    detail::deliver(box, event);
}

// A click flips the box before it reports.
inline void clickCheckBox(wxCheckBox* box) { setCheck(box, !box->GetValue()); }

// The field left at `value`; the toolkit reports the value the field holds, kept to its range.
inline void spinTo(wxSpinCtrl* control, int value)
{
    control->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, control->GetId());
    event.SetPosition(control->GetValue());
    detail::deliver(control, event);
}

// Text typed into a field without a change event, then Enter.
inline void enterText(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
    event.SetString(text);
    detail::deliver(field, event);
}

// A mouse event of `type` at `at` in the window, with the left button held or not.
inline void mouseAt(wxWindow* window, wxEventType type, const wxPoint& at = wxPoint(), bool leftHeld = false)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(leftHeld);
    detail::deliver(window, event);
}

// The left button going down at `at` in the window.
inline void leftDown(wxWindow* window, const wxPoint& at = wxPoint()) { mouseAt(window, wxEVT_LEFT_DOWN, at, true); }

// A context-menu item chosen: the toolkit reports it to `owner`, the window that popped
// the menu up, from which it travels to the page.
inline void chooseMenuItem(wxWindow* owner, int itemId)
{
    wxCommandEvent event(wxEVT_MENU, itemId);
    detail::deliver(owner, event);
}

// The same by the item's label.
inline void chooseMenuItem(wxWindow* owner, wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == label)
            chooseMenuItem(owner, item->GetId());
}

} // namespace guitest
