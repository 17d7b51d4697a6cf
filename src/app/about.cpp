#include "app/about.h"

#include "app/version.h"

#include <wx/sizer.h>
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
    // The box keeps its own size unless the toolkit's fonts need more: the disclaimer and
    // its scroll bar must not be cut off.
    wxSize size = GetSize();
    size.IncTo(GetSizer()->ComputeFittingWindowSize(this));
    SetSize(size);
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
