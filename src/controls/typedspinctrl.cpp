#include "controls/typedspinctrl.h"

#include <wx/stattext.h>

TypedSpinCtrl::TypedSpinCtrl(wxWindow* parent, int min, int max, int initial, const wxSize& size)
    : wxSpinCtrl(parent, wxID_ANY, wxString::Format("%d", initial), wxDefaultPosition, size, wxSP_ARROW_KEYS, min,
                 max, initial)
{
}

std::optional<int> TypedSpinCtrl::typedValue() const
{
    long value = 0;
    const wxString text = GetTextValue();
    if (text.empty() || !text.ToLong(&value) || value < GetMin() || value > GetMax())
        return std::nullopt;
    return int(value);
}

void TypedSpinCtrl::SetValue(int value)
{
    m_settingValue = true;
    wxSpinCtrl::SetValue(value);
    m_settingValue = false;
    showProblem();
}

void TypedSpinCtrl::explainWith(wxStaticText* line)
{
    m_problemLine = line;
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        showProblem();
        event.Skip();
    });
    showProblem();
}

void TypedSpinCtrl::showProblem()
{
    if (m_problemLine != nullptr)
        m_problemLine->Show(!typedValue());
}

#ifdef __WXGTK__
bool TypedSpinCtrl::GTKOutput(wxString* text) const
{
    // A value set on purpose, a number of the range, and the step an arrow takes after GTK
    // read a kept text: written as GTK writes them. Otherwise GTK is about to put the
    // nearest value over what the user typed, and the text stays.
    if (m_settingValue || m_keptInThisGo || typedValue())
        return wxSpinCtrl::GTKOutput(text);
    m_keptInThisGo = true;
    const_cast<TypedSpinCtrl*>(this)->CallAfter([this] { m_keptInThisGo = false; });
    *text = GetTextValue();
    return true;
}
#endif

