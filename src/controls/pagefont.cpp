#include "controls/pagefont.h"

#include <algorithm>
#include <cmath>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace PageFont {

int scaled(const wxWindow* control, int pixels)
{
    const double defaultPoints = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    const double scale = std::max(1.0, control->GetFont().GetPointSize() / defaultPoints);
    return int(std::ceil(pixels * scale));
}

wxSize sizeFor(const wxWindow* control)
{
    const wxSize best = control->GetBestSize();
    return wxSize(scaled(control, best.GetWidth()), scaled(control, best.GetHeight()));
}

void holdSize(wxWindow* control, int width)
{
    const wxSize size = sizeFor(control);
    control->SetMinSize(wxSize(std::max(width, size.GetWidth()), size.GetHeight()));
}

void holdTextField(wxTextCtrl* field, int width, const wxString& widest)
{
    const int needed = field->GetSizeFromTextSize(field->GetTextExtent(widest)).GetWidth();
    field->SetMinSize(wxSize(std::max(width, needed), sizeFor(field).GetHeight()));
}

void remeasureLabels(wxWindow* root)
{
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        // Invalidating a child's measure invalidates its parents' too.
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxCheckBox*>(child) != nullptr)
            child->InvalidateBestSize();
        remeasureLabels(child);
    }
}

void layoutTree(wxWindow* root)
{
    if (root->GetSizer() != nullptr)
        root->Layout();
    // A window not on the screen (a hidden notebook page) may still have no size: laid out
    // now, its controls would be squeezed to nothing. It is laid out when it is shown.
    for (wxWindow* child : root->GetChildren())
        if (!child->IsTopLevel() && child->IsShownOnScreen())
            layoutTree(child);
}

void fitAgain(wxWindow* page)
{
    page->GetSizer()->SetSizeHints(page);
    wxWindow* parent = page->GetParent();
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent))
        scrolled->FitInside();
    layoutTree(parent);
}

} // namespace PageFont

FirstPaintRefit::FirstPaintRefit(wxWindow& page, std::function<void()> refit)
    : m_page(page), m_refit(std::move(refit))
{
    m_page.Bind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_refit();
        m_page.Refresh();
    });
}

FirstPaintRefit::~FirstPaintRefit()
{
    m_timer.Stop();
    if (!m_painted)
        m_page.Unbind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
}

void FirstPaintRefit::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    m_painted = true;
    m_page.Unbind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
    // Not inside the paint itself: the new sizes take effect with the next drawing.
    m_timer.StartOnce(1);
}

namespace {
const wxWindow* mainWindowOf(const wxWindow* parent)
{
    if (parent != nullptr)
        return wxGetTopLevelParent(const_cast<wxWindow*>(parent));
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

DialogFont::DialogFont(wxTopLevelWindow& dialog, const wxWindow* parent, Sizing sizing)
    : m_dialog(dialog), m_sizing(sizing), m_refit(dialog, [this] { refit(); })
{
    if (const wxWindow* main = mainWindowOf(parent); main != nullptr && main != &dialog)
        m_dialog.SetFont(main->GetFont());
}

void DialogFont::refit()
{
    wxSizer* sizer = m_dialog.GetSizer();
    if (sizer == nullptr)
        return;
    PageFont::remeasureLabels(&m_dialog);
    wxSize size = sizer->ComputeFittingWindowSize(&m_dialog);
    if (m_sizing == Sizing::KeepSize)
        size.IncTo(m_dialog.GetSize());
    // A minimum set by an earlier fit would keep a dialog at a smaller font too large.
    if (m_dialog.GetMinSize().IsFullySpecified())
        m_dialog.SetMinSize(size);
    m_dialog.SetSize(size);
    PageFont::layoutTree(&m_dialog);
}
