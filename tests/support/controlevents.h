#pragma once
// A control changed the way the user changes it: the new value, then the event the
// toolkit sends for that change.
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>

namespace guitest {

inline void moveSlider(wxSlider* slider, int value, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
{
    slider->SetValue(value);
    wxScrollEvent event(type, slider->GetId(), value, slider->HasFlag(wxSL_VERTICAL) ? wxVERTICAL : wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

inline void chooseRadio(wxRadioBox* box, int item)
{
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(item);
    box->GetEventHandler()->ProcessEvent(event);
}

inline void chooseComboItem(wxComboBox* combo, int item)
{
    combo->SetSelection(item);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(item);
    event.SetString(combo->GetString(static_cast<unsigned>(item)));
    combo->GetEventHandler()->ProcessEvent(event);
}

// Text typed into an editable combo box: the text changes and the toolkit reports it.
inline void typeIntoCombo(wxComboBox* combo, const wxString& text)
{
    combo->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT, combo->GetId());
    event.SetEventObject(combo);
    event.SetString(text);
    combo->GetEventHandler()->ProcessEvent(event);
}

} // namespace guitest
