#pragma once
#include <optional>
#include <wx/spinctrl.h>

class wxStaticText;

// A spin field whose typed text is what counts. GTK writes the nearest value of the range
// over a spin field's text when the field loses the keyboard (a click on a button) or
// takes Return, so a 15 typed into a field of 1..12 would become 12 on the way to "Copy".
// Here a text that is not a whole number inside the range stays as typed, for the dialog
// to refuse; the arrows still step as GTK's do, from the nearest value.
class TypedSpinCtrl : public wxSpinCtrl
{
public:
    TypedSpinCtrl(wxWindow* parent, int min, int max, int initial, const wxSize& size = wxDefaultSize);

    // The text as a number inside the range; none for any other text (out of the range,
    // empty, a sign alone).
    std::optional<int> typedValue() const;
    // Shows `value` in place of whatever the field holds, typed text included.
    void SetValue(int value);
    using wxSpinCtrl::SetValue;
    // From now on `line` (a problem line) shows while the text names no value of the range.
    void explainWith(wxStaticText* line);

#ifdef __WXGTK__
    // The toolkit's call before GTK writes the field's value as its text.
    bool GTKOutput(wxString* text) const override;
#endif

private:
    void showProblem();

    wxStaticText* m_problemLine = nullptr;
    bool m_settingValue = false;
    // GTK writes the text up to twice in one go: when it reads the text (kept), and after
    // an arrow's step from there (written).
    mutable bool m_keptInThisGo = false;
};

