/*
 * Shows each notice as a modal message box with UTF-8 text.
 */
#include "app/wxerrornotifier.h"

#include <wx/msgdlg.h>

void WxErrorNotifier::notify(const std::string& message, const std::string& caption)
{
    wxMessageBox(wxString::FromUTF8(message), wxString::FromUTF8(caption), wxOK | wxCENTRE, m_parent);
}
