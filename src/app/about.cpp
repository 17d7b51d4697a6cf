#include "app/about.h"

#include "app/version.h"

#include <wx/stattext.h>

namespace {
const char* const kNotice = "Free software for an old friend.";
} // namespace

About::About(wxWindow* parent, wxWindowID id)
    : AboutDlg(parent, id, "About", wxDefaultPosition, wxSize(kWidth, kHeight), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    m_build->SetLabel(buildDate());
    m_version->SetLabel(kVersionText);
    m_notice->SetLabel(kNotice);
    Layout();
}

wxString About::getVersionText() const
{
    return m_version->GetLabel();
}

wxString About::getBuildText() const
{
    return m_build->GetLabel();
}

wxString About::buildDate()
{
    return __DATE__;
}
