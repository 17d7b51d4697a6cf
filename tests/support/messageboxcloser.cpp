#include "support/messageboxcloser.h"

#include <dlfcn.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

MessageBoxCloser::MessageBoxCloser(std::function<int(wxDialog*)> others) : m_others(std::move(others))
{
    Register();
}

int MessageBoxCloser::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr)
        return m_others ? m_others(dialog) : wxID_NONE;
    shown.push_back(box->GetMessage().ToStdString());
    // The box is GTK's own dialog: it ends with the answer a click on OK gives. The
    // toolkit's GTK library is already loaded.
    wxTheApp->CallAfter([box] {
        using Respond = void (*)(void*, int);
        static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        respond(box->GetHandle(), -5 /* GTK_RESPONSE_OK */);
    });
    return wxID_NONE; // shown for real
}
