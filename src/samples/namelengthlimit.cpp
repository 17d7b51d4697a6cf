/*
 * Caps what the user types or pastes into a text field while leaving text set by the program
 * alone. Both handlers compute the room left as the limit minus the characters that would remain
 * once the selection is replaced. Keys that insert nothing, such as navigation keys or Ctrl
 * shortcuts, always pass through.
 */
#include "samples/namelengthlimit.h"

#include <wx/clipbrd.h>
#include <wx/textctrl.h>

namespace NameLengthLimit {
namespace {

std::size_t selectedLength(const wxTextCtrl* field)
{
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    // No selection, or an inverted one, counts as zero selected characters.
    return to > from ? static_cast<std::size_t>(to - from) : 0;
}

std::size_t roomIn(const wxTextCtrl* field, std::size_t limit)
{
    return roomForTyping(field->GetValue().length(), selectedLength(field), limit);
}

// A character that would be inserted: printable, typed without Ctrl or Alt.
bool insertsText(const wxKeyEvent& event)
{
    const wxChar key = event.GetUnicodeKey();
    // Codes below 32 and Delete are control keys; they edit but insert nothing.
    return key != WXK_NONE && key >= 32 && key != WXK_DELETE && !event.ControlDown() && !event.AltDown();
}

wxString clipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

} // namespace

std::size_t roomForTyping(std::size_t length, std::size_t selected, std::size_t limit)
{
    // Example: with length 10, 3 selected and limit 12, 7 characters are kept and 5 may be typed;
    // if 13 were kept, the room is 0.
    const std::size_t kept = length > selected ? length - selected : 0;
    return kept < limit ? limit - kept : 0;
}

void install(wxTextCtrl* field, std::size_t limit)
{
    field->Bind(wxEVT_CHAR, [field, limit](wxKeyEvent& event) {
        // Not calling Skip swallows the character, so it is never inserted.
        if (!insertsText(event) || roomIn(field, limit) > 0)
            event.Skip();
    });
    field->Bind(wxEVT_TEXT_PASTE, [field, limit](wxClipboardTextEvent& event) {
        const std::size_t room = roomIn(field, limit);
        const wxString text = clipboardText();
        // A paste that fits is left to the toolkit's default handling.
        if (text.length() <= room) {
            event.Skip();
            return;
        }
        if (room > 0)
            field->WriteText(text.Left(room));
    });
}

} // namespace NameLengthLimit
