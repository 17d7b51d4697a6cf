// The real mouse wheel over the value controls of a page: where the page scrolls (the
// largest font size in a small window), a turn over a slider, a choice or combo box or a
// spin field that the user has not chosen scrolls the page and leaves the value alone; a
// chosen one (clicked) takes the turn. Where the page fits (the default size), the
// controls take the wheel as they always did. The wave view keeps its wheel zoom.
#include "test_shell_fixture.h"

#include "controls/wavedisp.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "sound/soundsynthpanel.h"
#include "support/realwheel.h"
#include "wavegen/dcoset.h"
#include "wavegen/wavegen.h"

#include <dlfcn.h>
#include <functional>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

namespace {

// At the largest font size in a small main window every page outgrows its tab both ways;
// at the default size in the usual window every page fits.
constexpr unsigned char kScrollingPoints = 12;
const wxSize kSmallWindow(1024, 600);
constexpr unsigned char kFittingPoints = 8;

struct ControlCase {
    const char* name;
    int page;
    int subPage;
    std::function<wxControl*(MyPanel*)> control;
};

// The Sounds page is first shown on its loop editor, as the program opens it. (Shown first
// on its analogue settings straight from another tab, that page comes out a few pixels too
// tall at the default size, and scrolls.)
const ControlCase kControls[] = {
    {"loop editor spin field Sustain Loop Start", MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_LOOP_EDITOR,
     [](MyPanel* p) { return p->getSoundPage()->getLoopPage()->getPointField(POINT_SUSTAIN_START); }},
    {"loop editor combo box Play Mode", MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_LOOP_EDITOR,
     [](MyPanel* p) { return p->getSoundPage()->getLoopPage()->getWaveSelectionBox(); }},
    {"analogue slider VCA Decay", MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_ANALOGUE_SETTINGS,
     [](MyPanel* p) { return p->getSoundPage()->getSynthPage()->m_amp_decay_slider; }},
    {"preset slider LFO Frequency", MyPanel::PAGE_PRESETS, 0,
     [](MyPanel* p) { return p->getPresetPage()->getPage()->m_lfoFreqSlider; }},
    {"preset choice Left Channel", MyPanel::PAGE_PRESETS, 0,
     [](MyPanel* p) { return p->getPresetPage()->getPage()->m_leftChannelChoice; }},
};

// What the control shows: a slider's or spin field's number, a choice's or combo box's
// chosen item.
int valueOf(wxControl* control)
{
    if (auto* slider = dynamic_cast<wxSlider*>(control))
        return slider->GetValue();
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        return spin->GetValue();
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control))
        return items->GetSelection();
    ADD_FAILURE() << "no value to read";
    return 0;
}

// Puts the control in the middle of its range, so that a turn either way changes it.
void setMiddleValue(wxControl* control)
{
    if (auto* slider = dynamic_cast<wxSlider*>(control))
        slider->SetValue((slider->GetMin() + slider->GetMax()) / 2);
    else if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        spin->SetValue((spin->GetMin() + spin->GetMax()) / 2);
    else if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control))
        items->SetSelection(static_cast<int>(items->GetCount() / 2));
}

// Whether the keyboard focus of the control's window lies on the control or inside it (a
// combo box's button or entry), as GTK keeps it.
bool holdsFocus(wxWindow* control)
{
    using Widget = void*;
    using Toplevel = Widget (*)(Widget);
    using Focus = Widget (*)(Widget);
    using IsAncestor = int (*)(Widget, Widget);
    static const auto toplevel = reinterpret_cast<Toplevel>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto focus = reinterpret_cast<Focus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static const auto isAncestor = reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    Widget widget = control->GetHandle();
    Widget focused = focus(toplevel(widget));
    return focused != nullptr && (focused == widget || isAncestor(focused, widget) != 0);
}

// Whether a menu or popup holds the pointer (a choice's open list, say).
bool popupOpen()
{
    using Current = void* (*)();
    static const auto current = reinterpret_cast<Current>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    return current() != nullptr;
}

// Counts the drawings and size changes of the windows on a page. Parts of a page fit
// themselves again once, after their first drawing.
class PageActivity : public wxEventFilter
{
public:
    explicit PageActivity(wxWindow* page) : m_page(page) { wxEvtHandler::AddFilter(this); }
    ~PageActivity() override { wxEvtHandler::RemoveFilter(this); }
    PageActivity(const PageActivity&) = delete;
    PageActivity& operator=(const PageActivity&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if ((type == wxEVT_PAINT || type == wxEVT_SIZE) && window != nullptr &&
            (window == m_page || m_page->IsDescendant(window))) {
            ++m_events;
            m_drawn |= type == wxEVT_PAINT;
        }
        return Event_Skip;
    }

    // Once the page has been drawn, and nothing on it has been drawn or resized again for
    // a few rounds of events.
    void waitUntilSettled()
    {
        constexpr int kQuietRounds = 5;
        int quiet = 0;
        int seen = -1;
        const bool settled = guitest::pumpUntil([&] {
            quiet = m_events == seen ? quiet + 1 : 0;
            seen = m_events;
            return m_drawn && quiet >= kQuietRounds;
        });
        EXPECT_TRUE(settled) << "the page does not settle";
    }

private:
    wxWindow* m_page;
    int m_events = 0;
    bool m_drawn = false;
};

// Uses the real pointer, keyboard and wheel of the shared display: runs alone.
class PageWheelRealInput : public ShellTest
{
protected:
    void startAtFontSize(unsigned char points)
    {
        writeConfig({points});
        start();
        ASSERT_EQ(frame->GetFont().GetPointSize(), points);
    }

    void startScrolling()
    {
        startAtFontSize(kScrollingPoints);
        frame->SetSize(kSmallWindow);
        ASSERT_TRUE(guitest::pumpUntil([&] { return frame->GetSize() == kSmallWindow; }));
    }

    // Brings the page (with the Sounds page's sub-page) in front, drawn and settled, with
    // the focus on the tabs.
    wxScrolledWindow* showPage(int index, int subPage)
    {
        // Every page of the main window is a scrolled window.
        auto* page = static_cast<wxScrolledWindow*>(panel()->getNotebook()->GetPage(index));
        PageActivity activity(page);
        panel()->getNotebook()->SetSelection(index);
        if (index == MyPanel::PAGE_SOUNDS)
            panel()->getSoundPage()->getSubNotebook()->SetSelection(subPage);
        panel()->getNotebook()->SetFocus();
        activity.waitUntilSettled();
        return page;
    }

    // Shows the control's page and the control in it, in the middle of its range, with
    // the focus elsewhere and the pointer resting on it.
    wxScrolledWindow* showControl(const ControlCase& row)
    {
        wxScrolledWindow* page = showPage(row.page, row.subPage);
        wxControl* control = row.control(panel());
        setMiddleValue(control);
        EXPECT_TRUE(guitest::pumpUntil([&] { return control->IsShownOnScreen() && !holdsFocus(control); }));
        aimAt(page, control);
        return page;
    }

    // Brings the control into view and the pointer to its middle. A page lays itself out
    // again after a switch, which moves its controls: the aim is taken anew until the
    // pointer rests on the control and the control stays where it is.
    static void aimAt(wxScrolledWindow* page, wxWindow* control)
    {
        wxRect last;
        const bool aimed = guitest::pumpUntil([&] {
            const wxRect area = control->GetScreenRect();
            const wxPoint pointer = wxGetMousePosition();
            const wxPoint middle = wheelSpot(control, area);
            if (area == last && pointer == middle && inView(page, area))
                return true;
            last = area;
            if (!inView(page, area))
                scrollIntoView(page, area);
            else if (pointer != middle)
                wxUIActionSimulator().MouseMove(middle);
            return false;
        });
        EXPECT_TRUE(aimed) << "the pointer does not rest on the control";
    }

    // The middle of the control; a combo box's button, where it takes the wheel (over its
    // text the toolkit passes the turn on to the page).
    static wxPoint wheelSpot(wxWindow* control, const wxRect& area)
    {
        const int x = dynamic_cast<wxComboBox*>(control) != nullptr ? area.GetRight() - area.height / 2
                                                                    : area.x + area.width / 2;
        return wxPoint(x, area.y + area.height / 2);
    }

    static bool inView(wxScrolledWindow* page, const wxRect& area)
    {
        return wxRect(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize()).Contains(area);
    }

    // Scrolls the page so that `area` (on the screen) stands near the view's top left
    // corner.
    static void scrollIntoView(wxScrolledWindow* page, const wxRect& area)
    {
        int unitX = 0, unitY = 0;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxPoint inPage = page->CalcUnscrolledPosition(page->ScreenToClient(area.GetPosition())) - wxSize(20, 20);
        if (unitX > 0 && unitY > 0)
            page->Scroll(std::max(0, inPage.x / unitX), std::max(0, inPage.y / unitY));
    }

    // A click on the control, as the user chooses it; the list of a choice or combo box
    // that opens is closed again with Escape.
    static void choose(wxControl* control)
    {
        wxUIActionSimulator user;
        user.MouseClick();
        if (dynamic_cast<wxChoice*>(control) != nullptr || dynamic_cast<wxComboBox*>(control) != nullptr) {
            EXPECT_TRUE(guitest::pumpUntil(popupOpen));
            user.Char(WXK_ESCAPE);
        }
        EXPECT_TRUE(guitest::pumpUntil([&] { return holdsFocus(control) && !popupOpen(); }));
    }

    static wxPoint viewStart(wxScrolledWindow* page) { return page->GetViewStart(); }

    // The turn that moves the page: down where it can go down, else up.
    static unsigned turnThatScrolls(wxScrolledWindow* page)
    {
        int unitX = 0, unitY = 0;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        const bool atTheEnd = page->GetViewStart().y * unitY + page->GetClientSize().y >= page->GetVirtualSize().y;
        return atTheEnd ? realwheel::kUp : realwheel::kDown;
    }

    // Whether the page's contents outgrow its view, upright or sideways.
    static bool scrollsDown(wxScrolledWindow* page) { return page->GetVirtualSize().y > page->GetClientSize().y; }
    static bool scrollsAcross(wxScrolledWindow* page) { return page->GetVirtualSize().x > page->GetClientSize().x; }

    // The wheel turned over the control, which the pointer rests on, scrolls the page
    // and leaves the control's value and the focus as they were.
    static void expectTheTurnScrollsThePage(wxScrolledWindow* page, wxControl* control)
    {
        ASSERT_TRUE(scrollsDown(page)) << "the page does not scroll at this size";
        const int value = valueOf(control);
        const wxPoint before = viewStart(page);
        realwheel::turn(turnThatScrolls(page));
        EXPECT_TRUE(guitest::pumpUntil([&] { return viewStart(page) != before; })) << "the page did not scroll";
        EXPECT_EQ(valueOf(control), value);
        EXPECT_FALSE(holdsFocus(control));
    }
};

// Notes when the pointer's move to `spot` (on the screen) reaches a window of the program.
struct MoveSeen : wxEventFilter {
    explicit MoveSeen(const wxPoint& to) : spot(to) { wxEvtHandler::AddFilter(this); }
    ~MoveSeen() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MOTION) {
            auto* window = static_cast<wxWindow*>(event.GetEventObject());
            seen |= window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()) == spot;
        }
        return Event_Skip;
    }
    const wxPoint spot;
    bool seen = false;
};

// The first shown slider, choice or combo box or spin field under `parent` that lies
// wholly in the page's view.
wxControl* valueControlInView(wxScrolledWindow* page, wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        const bool takesValues = dynamic_cast<wxSlider*>(child) != nullptr || dynamic_cast<wxChoice*>(child) != nullptr ||
                                 dynamic_cast<wxComboBox*>(child) != nullptr || dynamic_cast<wxSpinCtrl*>(child) != nullptr;
        const wxRect view(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        if (takesValues && child->IsShownOnScreen() && view.Contains(child->GetScreenRect()))
            return static_cast<wxControl*>(child);
        if (wxControl* inner = valueControlInView(page, child))
            return inner;
    }
    return nullptr;
}

TEST_F(PageWheelRealInput, OnAScrollingPageTheWheelOverAnUnchosenControlScrollsThePage)
{
    startScrolling();
    for (const ControlCase& row : kControls) {
        SCOPED_TRACE(row.name);
        wxScrolledWindow* page = showControl(row);
        expectTheTurnScrollsThePage(page, row.control(panel()));
    }
}

// At its end the page goes no further, and the control under the pointer stays as it is.
TEST_F(PageWheelRealInput, AtThePagesEndTheWheelLeavesAnUnchosenControlAlone)
{
    startScrolling();
    wxScrolledWindow* page = showPage(MyPanel::PAGE_PRESETS, 0);
    ASSERT_TRUE(scrollsDown(page));
    page->Scroll(0, page->GetVirtualSize().y);
    ASSERT_TRUE(guitest::pumpUntil([&] { return turnThatScrolls(page) == realwheel::kUp; }));
    wxControl* control = valueControlInView(page, page);
    ASSERT_NE(control, nullptr);
    setMiddleValue(control);
    aimAt(page, control);
    const int value = valueOf(control);
    const wxPoint end = viewStart(page);
    // The pointer's move after the turn reaches the window once the turn has been handled.
    MoveSeen moved(wxGetMousePosition() + wxSize(1, 0));
    realwheel::turn(realwheel::kDown);
    wxUIActionSimulator().MouseMove(moved.spot);
    EXPECT_TRUE(guitest::pumpUntil([&] { return moved.seen; })) << "the pointer's move did not arrive";
    EXPECT_EQ(viewStart(page), end);
    EXPECT_EQ(valueOf(control), value) << control->GetClassInfo()->GetClassName();
}

TEST_F(PageWheelRealInput, OnAScrollingPageAChosenControlTakesTheWheel)
{
    startScrolling();
    for (const ControlCase& row : kControls) {
        SCOPED_TRACE(row.name);
        wxScrolledWindow* page = showControl(row);
        ASSERT_TRUE(scrollsDown(page)) << "the page does not scroll at this size";
        wxControl* control = row.control(panel());
        choose(control);
        setMiddleValue(control);
        const int value = valueOf(control);
        const wxPoint before = viewStart(page);
        realwheel::turn(turnThatScrolls(page));
        EXPECT_TRUE(guitest::pumpUntil([&] { return valueOf(control) != value; })) << "the value did not change";
        EXPECT_EQ(viewStart(page), before);
    }
}

TEST_F(PageWheelRealInput, OnAPageThatFitsTheWheelChangesTheControlAsBefore)
{
    startAtFontSize(kFittingPoints);
    for (const ControlCase& row : kControls) {
        SCOPED_TRACE(row.name);
        wxScrolledWindow* page = showControl(row);
        ASSERT_FALSE(scrollsDown(page) || scrollsAcross(page)) << "the page scrolls at this size";
        wxControl* control = row.control(panel());
        const int value = valueOf(control);
        realwheel::turn(realwheel::kDown);
        EXPECT_TRUE(guitest::pumpUntil([&] { return valueOf(control) != value; })) << "the value did not change";
    }
}

TEST_F(PageWheelRealInput, OnAScrollingPageTheWaveViewKeepsItsWheelZoom)
{
    startScrolling();
    wxScrolledWindow* page = showPage(MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_LOOP_EDITOR);
    WaveDisp* view = panel()->getSoundPage()->getLoopPage()->getWaveView();
    ASSERT_TRUE(guitest::pumpUntil([&] { return view->IsShownOnScreen(); }));
    aimAt(page, view);
    const float zoom = view->getZoomFactor();
    const wxPoint before = viewStart(page);
    realwheel::turn(realwheel::kDown);
    EXPECT_TRUE(guitest::pumpUntil([&] { return view->getZoomFactor() != zoom; })) << "the view did not zoom";
    EXPECT_EQ(viewStart(page), before);
}

// The wave generator's oscillator pages, in a dialog given less room than they need,
// scroll the same way.
TEST_F(PageWheelRealInput, OnAScrollingOscillatorPageTheWheelOverAnUnchosenSliderScrollsThePage)
{
    startAtFontSize(kScrollingPoints);
    auto* gen = new WaveGen(panel(), wxID_ANY, 0, nullptr, nullptr, nullptr, wxDefaultPosition, wxSize(1024, 710),
                            WaveGen::kStyle, "frame", kSmallWindow);
    constexpr int kFirstOscillator = 1;
    auto* page = dynamic_cast<wxScrolledWindow*>(gen->getNotebook()->GetPage(kFirstOscillator));
    ASSERT_NE(page, nullptr);
    PageActivity activity(page);
    gen->Show();
    gen->getNotebook()->SetSelection(kFirstOscillator);
    activity.waitUntilSettled();
    wxSlider* slider = gen->getDCOSet(0)->m_volumeSlider;
    setMiddleValue(slider);
    gen->getNotebook()->SetFocus();
    ASSERT_TRUE(guitest::pumpUntil([&] { return slider->IsShownOnScreen() && !holdsFocus(slider); }));
    aimAt(page, slider);
    expectTheTurnScrollsThePage(page, slider);
    gen->Destroy();
}

} // namespace
