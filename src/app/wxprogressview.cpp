#include "app/wxprogressview.h"

#include <algorithm>
#include <wx/progdlg.h>

WxProgressView::~WxProgressView()
{
    hide();
}

void WxProgressView::update(int value, const std::string& message)
{
    // The toolkit asserts on a value beyond its range.
    m_value = std::clamp(value, 0, kRange);
    m_message = message;
    if (m_dialog != nullptr)
        m_dialog->Update(m_value, wxString::FromUTF8(m_message));
}

void WxProgressView::show()
{
    if (m_dialog != nullptr && m_dialog->IsShown())
        return;
    hide(); // a dialog that hid itself at 100 is not shown again: a fresh one is
    m_dialog = new wxProgressDialog("Transfer", wxString::FromUTF8(m_message), kRange, m_parent,
                                    wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    m_dialog->SetSize(wxSize(kWidth, m_dialog->GetSize().y));
    if (m_value > 0)
        m_dialog->Update(m_value);
}

bool WxProgressView::isShown() const
{
    return m_dialog != nullptr && m_dialog->IsShown();
}

void WxProgressView::hide()
{
    if (m_dialog == nullptr)
        return;
    // Deleted at once rather than left to idle time: the windows it disabled come back now.
    delete m_dialog;
    m_dialog = nullptr;
}
