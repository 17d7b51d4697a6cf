#include "controls/pagefont.h"

#include "controls/compactstyle.h"
#include "controls/gtksymbol.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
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

void holdLineHeight(wxWindow* control)
{
    constexpr int kFrame = 2; // each side of the text: the compact style's padding and border
    const int height = std::max(control->GetBestSize().y, control->GetCharHeight() + 2 * kFrame);
    control->SetMinSize(wxSize(control->GetMinSize().x, height));
    // A sizer that keeps a window at the size it had when added takes this one.
    if (control->GetSize().y < height)
        control->SetSize(control->GetSize().x, height);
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
        // Invalidating a child's measure invalidates its parents' too. A button with a font
        // of its own was measured in the page's; a choice box made empty was measured
        // without a text to show.
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxCheckBox*>(child) != nullptr ||
            dynamic_cast<wxChoice*>(child) != nullptr ||
            (dynamic_cast<wxAnyButton*>(child) != nullptr && child->GetFont() != root->GetFont()))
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
    fitAround(page);
}

void fitBookToPages(wxBookCtrlBase* book)
{
    wxSize least;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
        least.IncTo(book->CalcSizeFromPage(book->GetPage(page)->GetEffectiveMinSize()));
    book->SetMinSize(least);
}

void fitAround(wxWindow* window)
{
    // Up to the window that scrolls (a page of the main window or of a dialog): a notebook
    // on the way grows to hold its page below its tabs, a panel fitted to its contents
    // grows to them.
    wxWindow* outer = window->GetParent();
    for (; outer != nullptr && !outer->IsTopLevel() && dynamic_cast<wxScrolledWindow*>(outer) == nullptr;
         outer = outer->GetParent()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(outer))
            fitBookToPages(book);
        else if (outer->GetSizer() != nullptr && outer->GetMinSize().IsFullySpecified())
            outer->SetMinSize(outer->GetSizer()->CalcMin());
    }
    if (outer == nullptr)
        return;
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(outer))
        scrolled->FitInside();
    layoutTree(outer);
}

} // namespace PageFont

namespace {
std::set<const FirstPaintRefit*>& liveRefits()
{
    static std::set<const FirstPaintRefit*> refits;
    return refits;
}

using SignalCallback = void (*)(void*, void*);

unsigned long connectAfter(void* instance, const char* signal, SignalCallback callback, void* data)
{
    using Connect = unsigned long (*)(void*, const char*, SignalCallback, void*, void*, int);
    static const auto connect = gtkSymbol<Connect>("g_signal_connect_data");
    constexpr int kConnectAfter = 1; // G_CONNECT_AFTER
    return connect != nullptr && instance != nullptr ? connect(instance, signal, callback, data, nullptr, kConnectAfter)
                                                     : 0;
}

void disconnect(void* instance, unsigned long& handler)
{
    static const auto disconnectHandler = gtkSymbol<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
    if (handler != 0 && disconnectHandler != nullptr)
        disconnectHandler(instance, handler);
    handler = 0;
}
} // namespace

FirstPaintRefit::FirstPaintRefit(wxWindow& page, std::function<void()> refit)
    : m_page(page), m_refit(std::move(refit))
{
    liveRefits().insert(this);
    m_page.Bind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        refitNow();
        m_page.Refresh();
    });
    m_mapHandler = connectAfter(m_page.GetHandle(), "map", &FirstPaintRefit::onMapped, this);
}

FirstPaintRefit::~FirstPaintRefit()
{
    liveRefits().erase(this);
    m_timer.Stop();
    stopWatchingFrames();
    if (!m_painted)
        m_page.Unbind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
}

bool FirstPaintRefit::pendingIn(const wxWindow* root)
{
    for (const FirstPaintRefit* refit : liveRefits()) {
        if (refit->m_refitted || !refit->m_page.IsShownOnScreen())
            continue;
        for (const wxWindow* window = &refit->m_page; window != nullptr; window = window->GetParent())
            if (window == root)
                return true;
    }
    return false;
}

void FirstPaintRefit::refitNow()
{
    m_refit();
    m_refitted = true;
}

void FirstPaintRefit::onMapped(void* widget, void* self)
{
    using Ref = void* (*)(void*);
    static const auto frameClock = gtkSymbol<Ref>("gtk_widget_get_frame_clock");
    static const auto ref = gtkSymbol<Ref>("g_object_ref");
    auto* refit = static_cast<FirstPaintRefit*>(self);
    disconnect(widget, refit->m_mapHandler);
    if (frameClock == nullptr || ref == nullptr || (refit->m_clock = frameClock(widget)) == nullptr)
        return;
    ref(refit->m_clock);
    // After the frame's own layout, when the controls have their style and size.
    refit->m_layoutHandler = connectAfter(refit->m_clock, "layout", &FirstPaintRefit::onLayout, refit);
}

void FirstPaintRefit::onLayout(void*, void* self)
{
    auto* refit = static_cast<FirstPaintRefit*>(self);
    if (!refit->m_page.IsShownOnScreen())
        return;
    refit->stopWatchingFrames();
    // The new sizes ask for another layout, which GTK makes in the same frame, before it draws.
    refit->refitNow();
}

void FirstPaintRefit::stopWatchingFrames()
{
    static const auto unref = gtkSymbol<void (*)(void*)>("g_object_unref");
    disconnect(m_page.GetHandle(), m_mapHandler);
    if (m_clock != nullptr) {
        disconnect(m_clock, m_layoutHandler);
        unref(m_clock);
        m_clock = nullptr;
    }
}

void FirstPaintRefit::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    m_painted = true;
    m_page.Unbind(wxEVT_PAINT, &FirstPaintRefit::OnFirstPaint, this);
    if (m_refitted)
        return;
    stopWatchingFrames();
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
    CompactStyle::applyTo(&m_dialog);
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
