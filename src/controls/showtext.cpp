/*
 * Both helpers compare what the control shows now and write only when the new text differs.
 */
#include "controls/showtext.h"

#include <wx/textctrl.h>

void showText(wxTextCtrl* field, const wxString& text)
{
    if (field->GetValue() == text)
        return;
    field->ChangeValue(text);
    field->SetInsertionPointEnd();
}

void setLabelIfChanged(wxWindow* control, const wxString& text)
{
    if (control->GetLabel() != text)
        control->SetLabel(text);
}
