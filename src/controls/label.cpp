#include "controls/label.h"

#include <wx/stattext.h>

namespace {
class QuietLabel : public wxStaticText
{
public:
    bool create(wxWindow* parent, const wxString& text, const wxSize& size, long style)
    {
        m_creating = true;
        const bool made = Create(parent, wxID_ANY, text, wxDefaultPosition, size, style);
        m_creating = false;
        return made;
    }

    bool SetFont(const wxFont& font) override
    {
        // The inherited font, while the label is being made: the size it is made with
        // follows. Underlined or struck-through text needs the label's own handling.
        if (m_creating && !font.GetUnderlined() && !font.GetStrikethrough())
            return wxControl::SetFont(font);
        return wxStaticText::SetFont(font);
    }

private:
    bool m_creating = false;
};
} // namespace

namespace Label {

wxStaticText* create(wxWindow* parent, const wxString& text, const wxSize& size, long style)
{
    auto* label = new QuietLabel();
    label->create(parent, text, size, style);
    return label;
}

} // namespace Label
