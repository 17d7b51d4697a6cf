// Every page and dialog at the smallest, the default and the largest font size the
// configuration dialog offers, from a prepared configuration file: every dialog shows the
// chosen size as the pages do, GTK draws each control whole (the fixture fails a test on
// any GTK or GLib warning), no control is too small for its text, none is cut off by a
// window around it and no two controls cover each other. At the default size every page
// fits the main window as it is; at the others a page scrolls, by its scroll bars and the
// mouse wheel, to whatever does not fit.
#include "test_shell_fixture.h"
#include "support/realwheel.h"

#include "app/mainmenu.h"
#include "controls/pagefont.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"
#include "samples/loadsample.h"
#include "samples/samples.h"
#include "sound/soundparam.h"
#include "sound/soundsamplepanel.h"
#include "sound/soundsynthpanel.h"
#include "wavegen/waveexport.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

std::string describe(wxWindow* window)
{
    const wxRect r = window->GetRect();
    return utf8(window->GetClassInfo()->GetClassName()) + " \"" + utf8(window->GetLabel()) + "\" at " +
           std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

std::vector<wxWindow*> shownChildren(wxWindow* parent)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShownOnScreen() && !child->IsTopLevel())
            shown.push_back(child);
    return shown;
}

constexpr int kButtonTextMargin = 4; // each side of a button's text, inside its frame

// The room the control's text needs, or nothing for a control without a text: a line of
// its font high; as wide as GTK asks for a label or check box with its text on one line
// (a narrower label wraps, its second line cut off), a button's or a one-line field's
// text with a little room inside the frame. (GTK's own requests for buttons and fields
// hold its theme's padding, which the pages' sizes leave out by design.)
wxSize textNeeds(wxControl* control)
{
    using Preferred = void (*)(void*, int*, int*);
    static const auto preferredWidth =
        reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    if (preferredWidth == nullptr) {
        ADD_FAILURE() << "GTK's size requests are not reachable";
        return wxSize();
    }
    // A field shows its whole value: the value fits GTK's text area inside its frame.
    if (auto* field = dynamic_cast<wxTextCtrl*>(control); field != nullptr && !field->IsMultiLine()) {
        struct Area {
            int x, y, width, height;
        };
        using TextArea = void (*)(void*, Area*);
        static const auto textArea = reinterpret_cast<TextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
        const wxString value = field->GetValue();
        if (value.empty() || textArea == nullptr)
            return wxSize();
        Area area{};
        textArea(field->GetHandle(), &area);
        // GTK rounds a text's extent up to the next pixel.
        const int frame = field->GetSize().x - area.width;
        return wxSize(field->GetTextExtent(value).x - 1 + frame, 0);
    }
    // A choice box is as high as GTK draws its chosen item at the choice's font.
    if (dynamic_cast<wxChoice*>(control) != nullptr) {
        static const auto preferredHeight =
            reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
        int height = 0;
        if (preferredHeight != nullptr)
            preferredHeight(control->GetHandle(), &height, nullptr);
        return wxSize(0, height);
    }
    const wxString text = control->GetLabel();
    if (text.empty())
        return wxSize();
    int width = 0;
    if (dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxCheckBox*>(control))
        preferredWidth(control->GetHandle(), nullptr, &width);
    else if (dynamic_cast<wxAnyButton*>(control))
        width = control->GetTextExtent(text).x + 2 * kButtonTextMargin;
    else
        return wxSize();
    return wxSize(width, control->GetCharHeight());
}

// Windows that hold other controls: their own measure is their contents'.
bool isContainer(wxWindow* window)
{
    return dynamic_cast<wxBookCtrlBase*>(window) != nullptr || dynamic_cast<wxStaticBox*>(window) != nullptr;
}

// Whether a control below `root` shows text at `points`: one made after its dialog took
// the font inherits it, one made before keeps the toolkit's.
bool hasControlAt(wxWindow* root, int points)
{
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (dynamic_cast<wxControl*>(child) != nullptr && !isContainer(child) &&
            child->GetFont().GetPointSize() == points)
            return true;
        if (hasControlAt(child, points))
            return true;
    }
    return false;
}

// Whether `window` scrolls its contents in at least one direction.
bool scrolls(wxWindow* window)
{
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(window);
    if (scrolled == nullptr)
        return false;
    int unitX = 0, unitY = 0;
    scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
    return unitX > 0 || unitY > 0;
}

// `window`'s rectangle in the client coordinates of `ancestor` (a window's position is
// already where its scrolled parent shows it).
wxRect rectIn(wxWindow* window, wxWindow* ancestor)
{
    // GTK places a notebook's page in the notebook's parent.
    const auto inParent = [](wxWindow* child) {
        wxRect rect = child->GetRect();
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent()))
            rect.Offset(-book->GetPosition());
        return rect;
    };
    wxRect rect = inParent(window);
    for (wxWindow* parent = window->GetParent(); parent != ancestor; parent = parent->GetParent())
        rect.Offset(inParent(parent).GetPosition() + parent->GetClientAreaOrigin());
    return rect;
}

// The part of `ancestor` that shows its children, in its client coordinates: a top-level
// window's or a scrolled window's client area (inside menu, status and scroll bars), any
// other window's whole extent.
wxRect showingArea(wxWindow* ancestor)
{
    if (ancestor->IsTopLevel() || dynamic_cast<wxScrolledWindow*>(ancestor) != nullptr)
        return wxRect(ancestor->GetClientSize());
    return wxRect(-ancestor->GetClientAreaOrigin(), ancestor->GetSize());
}

// What a scrolled window shows as it is scrolled now and can show by scrolling, in its
// client coordinates: in each direction it scrolls, its whole virtual extent.
wxRect reachableArea(wxScrolledWindow* scrolled)
{
    wxRect area = showingArea(scrolled);
    int unitX = 0, unitY = 0;
    scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxPoint origin = scrolled->CalcScrolledPosition(wxPoint(0, 0));
    const wxSize extent = scrolled->GetVirtualSize();
    if (unitX > 0) {
        area.x = origin.x;
        area.width = std::max(area.width, extent.x);
    }
    if (unitY > 0) {
        area.y = origin.y;
        area.height = std::max(area.height, extent.y);
    }
    return area;
}

// The first ancestor of `window` that cuts it off, or null: each window up to the first
// that scrolls must hold it whole; that one must scroll to it. `withoutScrolling`: every
// ancestor up to the top-level window's client area must show it as it is.
wxWindow* clippingAncestor(wxWindow* window, bool withoutScrolling)
{
    for (wxWindow* ancestor = window->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        const bool scrolling = !withoutScrolling && scrolls(ancestor);
        const wxRect area =
            scrolling ? reachableArea(static_cast<wxScrolledWindow*>(ancestor)) : showingArea(ancestor);
        if (!area.Contains(rectIn(window, ancestor)))
            return ancestor;
        // The scrolling window itself is checked against its own ancestors.
        if (scrolling || ancestor->IsTopLevel())
            return nullptr;
    }
    return nullptr;
}

// Titles laid out as two labels in neighbouring cells, which meet to read as one word.
struct SplitTitle {
    int subPage; // of the sound page, or -1: elsewhere
    const char* first;
    const char* second;
};
const SplitTitle kSplitTitles[] = {
    {MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, "VCA Envel", "ope"},
    {MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, "VCF Envel", "ope"},
    {MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, "Used ", "in Map"},
    {MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, "Mem", "ory"},
    {MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, "Sample", " Configuration"},
    {MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, "Used ", "in Map"},
    {-1, "Fil", "ter"}, // the map's scaled values
};

// Two labels of one row whose texts would run together: they touch or overlap, and are
// not the halves of one title.
bool runTogether(wxWindow* a, wxWindow* b)
{
    auto* left = dynamic_cast<wxStaticText*>(a);
    auto* right = dynamic_cast<wxStaticText*>(b);
    if (left == nullptr || right == nullptr || left->GetLabel().empty() || right->GetLabel().empty())
        return false;
    if (left->GetPosition().x > right->GetPosition().x)
        std::swap(left, right);
    // A space at either end keeps the texts apart.
    if (left->GetLabel().EndsWith(" ") || right->GetLabel().StartsWith(" "))
        return false;
    for (const SplitTitle& split : kSplitTitles)
        if (left->GetLabel() == split.first && right->GetLabel() == split.second)
            return false;
    wxRect reach = left->GetRect();
    reach.width += 1; // up to the first pixel after it
    return reach.Intersects(right->GetRect());
}

// The frame's menu and status bars lie outside its client area by design.
bool isBar(wxWindow* window)
{
    return dynamic_cast<wxStatusBar*>(window) != nullptr || dynamic_cast<wxMenuBar*>(window) != nullptr;
}

// What the user would see wrong below `root`: controls too small for their text,
// controls of one parent that cover each other (a box's frame around its contents aside),
// and windows cut off by any window around them, up to the top-level window's client
// area, where no scrolling window on the way reaches them.
struct Faults {
    bool withoutScrolling = false;
    std::vector<std::string> squeezed;
    std::vector<std::string> overlaps;
    std::vector<std::string> touching;
    std::vector<std::string> outside;

    void collect(wxWindow* root)
    {
        const std::vector<wxWindow*> shown = shownChildren(root);
        if (dynamic_cast<wxScrolledWindow*>(root) != nullptr) {
            const wxSize area = root->GetVirtualSize();
            const wxSize needed = root->GetSizer() != nullptr ? root->GetSizer()->GetMinSize() : area;
            if (area.x < needed.x || area.y < needed.y)
                outside.push_back(describe(root) + " scrolls over less than its contents");
        }
        for (wxWindow* child : shown)
            if (!isBar(child))
                if (wxWindow* cutBy = clippingAncestor(child, withoutScrolling))
                    outside.push_back(describe(child) + " cut by " + describe(cutBy));
        for (wxWindow* child : shown)
            if (auto* control = dynamic_cast<wxControl*>(child); control != nullptr && !isContainer(control)) {
                const wxSize least = textNeeds(control);
                const wxSize size = control->GetSize();
                if (size.x < least.x || size.y < least.y)
                    squeezed.push_back(describe(control) + ", its text needs " + std::to_string(least.x) + "x" +
                                       std::to_string(least.y));
            }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (!dynamic_cast<wxStaticBox*>(shown[i]) && !dynamic_cast<wxStaticBox*>(shown[j]) &&
                    shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                    overlaps.push_back(describe(shown[i]) + " / " + describe(shown[j]));
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (runTogether(shown[i], shown[j]))
                    touching.push_back(describe(shown[i]) + " / " + describe(shown[j]));
        for (wxWindow* child : shown)
            collect(child);
    }
};

// Whether the window is laid out as it is drawn: no page below it still waits to be
// measured again after its first drawing, and GTK has given every field below it the size
// the layout did (a field's text area, which the checks measure, follows it).
bool settled(wxWindow* root)
{
    if (FirstPaintRefit::pendingIn(root))
        return false;
    using Allocated = int (*)(void*);
    static const auto width = reinterpret_cast<Allocated>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    static const auto height = reinterpret_cast<Allocated>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    for (wxWindow* child : shownChildren(root)) {
        if (auto* field = dynamic_cast<wxTextCtrl*>(child); field != nullptr && !field->IsMultiLine()) {
            void* widget = field->GetHandle();
            if (wxSize(width(widget), height(widget)) != field->GetSize())
                return false;
        }
        if (!settled(child))
            return false;
    }
    return true;
}

// Sees the window, or a window of its, drawn.
class DrawingWatch : public wxEventFilter
{
public:
    explicit DrawingWatch(wxWindow* window) : m_top(wxGetTopLevelParent(window)) { wxEvtHandler::AddFilter(this); }
    ~DrawingWatch() override { wxEvtHandler::RemoveFilter(this); }
    DrawingWatch(const DrawingWatch&) = delete;
    DrawingWatch& operator=(const DrawingWatch&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT)
            if (auto* painted = dynamic_cast<wxWindow*>(event.GetEventObject()))
                m_seen = m_seen || wxGetTopLevelParent(painted) == m_top;
        return Event_Skip;
    }
    bool seen() const { return m_seen; }

private:
    wxWindow* m_top;
    bool m_seen = false;
};

// Only guards against a hang: a loaded machine may take seconds to draw a window.
constexpr int kSettleLimitMs = 20000;

constexpr int kDefaultPoints = 8;

class FontSizeTest : public ShellTest, public ::testing::WithParamInterface<int>
{
protected:
    void startAtFontSize()
    {
        writeConfig({static_cast<unsigned char>(GetParam())});
        start();
        ASSERT_EQ(frame->GetFont().GetPointSize(), GetParam());
    }

    // The window drawn, its labels measured again after the first drawing, then looked
    // at; the screenshot is kept for review.
    void look(wxWindow* window, const std::string& what, bool withoutScrolling = false)
    {
        SCOPED_TRACE(what);
        window->Update();
        EXPECT_TRUE(guitest::pumpUntil([window] { return settled(window); }, kSettleLimitMs)) << "never settled";
        // Drawn again as it is now before the picture is taken.
        DrawingWatch drawing(window);
        window->Refresh();
        EXPECT_TRUE(guitest::pumpUntil([&] { return drawing.seen(); }, kSettleLimitMs)) << "never drawn";
        guitest::pump(0);
        guitest::screenshot(window, "font" + std::to_string(GetParam()) + "_" + what);
        Faults faults;
        faults.withoutScrolling = withoutScrolling;
        faults.collect(window);
        EXPECT_EQ(faults.squeezed, std::vector<std::string>{});
        EXPECT_EQ(faults.overlaps, std::vector<std::string>{});
        EXPECT_EQ(faults.touching, std::vector<std::string>{});
        EXPECT_EQ(faults.outside, std::vector<std::string>{});
    }

    // A dialog at the chosen size, its controls too.
    void lookAtDialog(wxWindow* dialog, const std::string& what)
    {
        EXPECT_EQ(dialog->GetFont().GetPointSize(), GetParam()) << what;
        EXPECT_TRUE(hasControlAt(dialog, GetParam())) << what << " has no control at the chosen size";
        look(dialog, what);
    }

    // `open` shows a modal dialog, which is looked at and closed as its close box does.
    void lookAtModal(const std::string& what, const std::function<void()>& open)
    {
        bool seen = false;
        wxTimer finder;
        finder.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
                    finder.Stop();
                    seen = true;
                    lookAtDialog(dialog, what);
                    dialog->Close();
                    if (dialog->IsModal())
                        dialog->EndModal(wxID_CANCEL);
                    return;
                }
        });
        finder.Start(20);
        open();
        finder.Stop();
        EXPECT_TRUE(seen) << what << " was not shown";
    }

    // At the default font size every page fits the main window as it is; at the others
    // its page scrolls to what does not.
    void showPage(int page, const std::string& what)
    {
        panel()->getNotebook()->SetSelection(page);
        look(frame.get(), what, GetParam() == kDefaultPoints);
    }

    void showSoundPage(int subPage, const std::string& what)
    {
        panel()->getSoundPage()->getSubNotebook()->SetSelection(subPage);
        showPage(MyPanel::PAGE_SOUNDS, what);
    }
};

TEST_P(FontSizeTest, EveryPageAndDialogShowsItsControlsWhole)
{
    startAtFontSize();
    wxCommandEvent command;
    // The samples page's fields with their longest texts: the fastest rate, a generated
    // sample's name with the longest note name, and names of as many characters as a name
    // field takes: of the widest letter, and a file's.
    const std::vector<uint16_t> wave(1000, Ziduz2000::kSilence);
    exportGeneratedWave(*panel()->getImage(), 0, wave.data(), wave.size(), 2, 13);
    panel()->getImage()->setSampleName(std::string(Samples::kTypedNameChars, 'W').c_str(), 1);
    panel()->getImage()->setSampleName("sine440loop.wav", 2);
    panel()->refreshNotebook();
    showPage(MyPanel::PAGE_SAMPLES, "samples");
    showSoundPage(MySoundParam::SUBPAGE_LOOP_EDITOR, "loop_editor");
    showSoundPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, "analogue_settings");
    showSoundPage(MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, "sample_configuration");
    lookAtModal("sound_copy", [&] { panel()->getSoundPage()->OnCopy(command); });
    showPage(MyPanel::PAGE_MAPS, "maps");
    lookAtModal("map_scaled_values", [&] { panel()->getMapPage()->showScaledSampleValues(0); });
    lookAtModal("map_copy", [&] { panel()->getMapPage()->OnCopy(command); });
    showPage(MyPanel::PAGE_PRESETS, "presets");
    lookAtModal("preset_copy", [&] { panel()->getPresetPage()->OnCopy(command); });
    panel()->getMIDIKeyboard()->Show();
    lookAtDialog(panel()->getMIDIKeyboard(), "midi_keyboard");
    panel()->getMIDIKeyboard()->Hide();
    lookAtModal("import", [&] { panel()->getSamplesPage()->getLoadSampleDialog()->show(0); });
    lookAtModal("configuration", [&] { sendMenuCommand(ID_CONFIG); });
    lookAtModal("about", [&] { sendMenuCommand(ID_ABOUT); });
    WaveGen* waveGen = panel()->getWaveGen();
    lookAtModal("wave_generator", [&] { waveGen->ShowModal(); });
    // The oscillator pages are the widest.
    waveGen->getNotebook()->SetSelection(1);
    lookAtModal("wave_generator_dco", [&] { waveGen->ShowModal(); });
}

// The size of every label below `root`.
std::map<const wxWindow*, wxSize> labelSizes(const wxWindow* root)
{
    std::map<const wxWindow*, wxSize> sizes;
    for (const wxWindow* child : root->GetChildren()) {
        if (dynamic_cast<const wxStaticText*>(child) != nullptr)
            sizes[child] = child->GetSize();
        sizes.merge(labelSizes(child));
    }
    return sizes;
}

// A page's layout when it is first drawn.
class FirstDrawing : public wxEventFilter
{
public:
    explicit FirstDrawing(wxWindow* page) : m_page(page) { wxEvtHandler::AddFilter(this); }
    ~FirstDrawing() override { wxEvtHandler::RemoveFilter(this); }
    FirstDrawing(const FirstDrawing&) = delete;
    FirstDrawing& operator=(const FirstDrawing&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_page && !m_drawn) {
            m_drawn = true;
            m_firstLabels = labelSizes(m_page);
            m_refitPendingAtFirst = FirstPaintRefit::pendingIn(m_page);
        }
        return Event_Skip;
    }

    bool drawn() const { return m_drawn; }
    const std::map<const wxWindow*, wxSize>& labelsAtFirst() const { return m_firstLabels; }
    bool refitPendingAtFirst() const { return m_refitPendingAtFirst; }

private:
    wxWindow* m_page;
    bool m_drawn = false;
    std::map<const wxWindow*, wxSize> m_firstLabels;
    bool m_refitPendingAtFirst = false;
};

// A page shown for the first time is laid out to the font before it is drawn: its first
// drawing already shows its labels at their final sizes, so the page need not be drawn again.
// (How often it is drawn is the benchmark's to count: a busy X server sends drawings of its
// own.)
TEST_P(FontSizeTest, APageShownForTheFirstTimeIsFirstDrawnAtItsFinalLayout)
{
    startAtFontSize();
    wxNotebook* main = panel()->getNotebook();
    wxNotebook* sub = panel()->getSoundPage()->getSubNotebook();
    MySoundParam* sounds = panel()->getSoundPage();
    const struct {
        const char* name;
        wxNotebook* book;
        int page;
        wxWindow* drawn; // the window that fits itself to its drawn font
    } visits[] = {
        {"sounds", main, MyPanel::PAGE_SOUNDS, sounds},
        {"sample configuration", sub, MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, sounds->getSamplePage()},
        {"analogue settings", sub, MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, sounds->getSynthPage()},
        {"maps", main, MyPanel::PAGE_MAPS, panel()->getMapPage()},
        {"presets", main, MyPanel::PAGE_PRESETS, panel()->getPresetPage()},
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.name);
        FirstDrawing first(visit.drawn);
        visit.book->SetSelection(visit.page);
        ASSERT_TRUE(guitest::pumpUntil([&] { return first.drawn() && settled(frame.get()); }, kSettleLimitMs));
        EXPECT_FALSE(first.refitPendingAtFirst()) << "first drawn before it was fitted to its font";
        std::vector<std::string> resized;
        for (const auto& [label, size] : labelSizes(visit.drawn))
            if (first.labelsAtFirst().at(label) != size)
                resized.push_back(describe(const_cast<wxWindow*>(label)));
        EXPECT_EQ(resized, std::vector<std::string>{}) << "labels resized after the first drawing";
    }
}

// The labels under `root` whose text is `text`, depth first in creation order.
void findLabels(wxWindow* root, const wxString& text, std::vector<wxStaticText*>& found)
{
    for (wxWindow* child : root->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && label->GetLabel() == text)
            found.push_back(label);
        findLabels(child, text, found);
    }
}

// Titles laid out as two labels in neighbouring cells read as one word only where the
// first half ends exactly where the second begins, on one line.
TEST_P(FontSizeTest, TitlesInTwoHalvesMeet)
{
    startAtFontSize();
    for (const SplitTitle& split : kSplitTitles) {
        if (split.subPage < 0)
            continue;
        SCOPED_TRACE(std::string(split.first) + split.second);
        wxNotebook* subPages = panel()->getSoundPage()->getSubNotebook();
        subPages->SetSelection(split.subPage);
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
        wxWindow* page = subPages->GetPage(split.subPage);
        page->Update();
        ASSERT_TRUE(guitest::pumpUntil([page] { return settled(page); }, kSettleLimitMs)) << "never settled";
        std::vector<wxStaticText*> firsts;
        findLabels(page, split.first, firsts);
        ASSERT_EQ(firsts.size(), 1u);
        wxStaticText* first = firsts.front();
        std::vector<wxStaticText*> seconds;
        findLabels(first->GetParent(), split.second, seconds);
        ASSERT_EQ(seconds.size(), 1u);
        // The first half's text ends at its right edge (GTK rounds a text's extent up to
        // the next pixel); the second half's starts at its left edge.
        const int room = first->GetSize().x - first->GetTextExtent(first->GetLabel()).x;
        EXPECT_TRUE(room == 0 || room == 1) << room << " pixels after the first half's text";
        EXPECT_EQ(first->GetRect().GetRight() + 1, seconds.front()->GetRect().GetLeft()) << "no gap, no overlap";
        EXPECT_EQ(first->GetPosition().y, seconds.front()->GetPosition().y);
    }
}

// The one label below `root` whose text, without the blanks around it, is `text`.
wxStaticText* labelReading(wxWindow* root, const wxString& text)
{
    std::vector<wxStaticText*> found;
    std::function<void(wxWindow*)> search = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && label->GetLabel().Strip(wxString::both) == text)
                found.push_back(label);
            search(child);
        }
    };
    search(root);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.size() == 1 ? found.front() : nullptr;
}

// The vertical middle of a window on the screen.
int middleOf(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.y + rect.height / 2;
}

// A name stands in the row of the control it names: its middle lies within the control's
// height. The loop editor's point groups stand three to a row, as the page was drawn.
TEST_P(FontSizeTest, NamesStandInTheRowsOfTheirControls)
{
    startAtFontSize();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_PRESETS);
    ASSERT_TRUE(guitest::pumpUntil([this] { return settled(frame.get()); }, kSettleLimitMs)) << "never settled";
    PresetPanel* presets = panel()->getPresetPage()->getPage();
    const struct {
        const char* name;
        wxWindow* control;
    } named[] = {
        {"Frequency", presets->m_lfoFreqSlider},      {"Initial Amnt", presets->m_lfoInitAmountSlider},
        {"Velocity", presets->m_lfoVelocitySlider},   {"Pitch", presets->m_targetPitchChoice},
        {"VCF", presets->m_targetVcfChoice},          {"VCA", presets->m_targetVcaChoice},
        {"Arp Mode", presets->m_arpModeChoice},       {"Octaves", presets->m_arpOctavesChoice},
        {"Repeats", presets->m_arpRepeatsChoice},     {"Arp Latch", presets->m_arpLatchChoice},
        {"Split Point", presets->m_arpSplitPointText}, {"Split Type", presets->m_arpSplitTypeChoice},
        {"Rate", presets->m_arpRateSlider},
    };
    for (const auto& [name, control] : named) {
        wxWindow* group = control->GetParent();
        if (wxStaticText* label = labelReading(group, name)) {
            const wxRect rect = control->GetScreenRect();
            EXPECT_TRUE(middleOf(label) >= rect.GetTop() && middleOf(label) <= rect.GetBottom())
                << name << " at " << middleOf(label) << ", its control from " << rect.GetTop() << " to "
                << rect.GetBottom();
        }
    }

    panel()->getSoundPage()->getSubNotebook()->SetSelection(MySoundParam::SUBPAGE_LOOP_EDITOR);
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    ASSERT_TRUE(guitest::pumpUntil([this] { return settled(frame.get()); }, kSettleLimitMs)) << "never settled";
    wxWindow* loopEditor = panel()->getSoundPage()->getSubNotebook()->GetPage(MySoundParam::SUBPAGE_LOOP_EDITOR);
    const char* const pointRows[][3] = {{"Start Address", "Sustain Loop Start", "Release Loop Start"},
                                        {"End Address", "Sustain Loop End", "Release Loop End"}};
    for (const auto& row : pointRows) {
        wxStaticText* first = labelReading(loopEditor, row[0]);
        for (const char* name : row) {
            wxStaticText* label = labelReading(loopEditor, name);
            if (first != nullptr && label != nullptr) {
                EXPECT_EQ(middleOf(label), middleOf(first)) << name << " beside " << row[0];
            }
        }
    }
}

// Controls that take the wheel for themselves: it changes their value.
bool takesTheWheel(wxWindow* window)
{
    return window == nullptr || dynamic_cast<wxSlider*>(window) != nullptr ||
           dynamic_cast<wxSpinCtrl*>(window) != nullptr || dynamic_cast<wxSpinButton*>(window) != nullptr ||
           dynamic_cast<wxTextCtrl*>(window) != nullptr || dynamic_cast<wxComboBox*>(window) != nullptr ||
           dynamic_cast<wxChoice*>(window) != nullptr || (window->IsTopLevel());
}

// Uses the real pointer and wheel of the shared display: runs alone.
class FontSizeRealInput : public FontSizeTest
{
protected:
    // Points the mouse at a spot of `page` where the wheel meets no control that takes it.
    bool pointAtQuietSpot(wxScrolledWindow* page)
    {
        const wxRect area(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        wxUIActionSimulator user;
        for (int y = area.y + area.height / 2; y < area.GetBottom(); y += 9)
            for (int x = area.x + 4; x < area.GetRight(); x += 9)
                if (!takesTheWheel(wxFindWindowAtPoint(wxPoint(x, y)))) {
                    user.MouseMove(x, y);
                    guitest::pump(30);
                    return true;
                }
        return false;
    }

    static bool atTheEnd(wxScrolledWindow* page, bool vertical)
    {
        int unitX = 0, unitY = 0, viewX = 0, viewY = 0;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        page->GetViewStart(&viewX, &viewY);
        const wxSize extent = page->GetVirtualSize();
        const wxSize client = page->GetClientSize();
        return vertical ? viewY * unitY + client.y >= extent.y : viewX * unitX + client.x >= extent.x;
    }

    // Where the page is larger than its tab, it offers a scroll bar, and the wheel, turned
    // over the page, scrolls it to its end.
    void scrollsToItsEnd(wxScrolledWindow* page, bool vertical)
    {
        SCOPED_TRACE(vertical ? "down" : "right");
        if (atTheEnd(page, vertical))
            return;
        ++m_scrolled;
        EXPECT_TRUE(page->HasScrollbar(vertical ? wxVERTICAL : wxHORIZONTAL));
        for (int turn = 0; turn < 100 && !atTheEnd(page, vertical); ++turn) {
            // The contents move under the pointer: it moves off any control that would
            // take the wheel.
            const wxPoint pointer = wxGetMousePosition();
            if (!page->GetScreenRect().Contains(pointer) || takesTheWheel(wxFindWindowAtPoint(pointer))) {
                ASSERT_TRUE(pointAtQuietSpot(page)) << "no spot without a control";
            }
            realwheel::turn(vertical ? realwheel::kDown : realwheel::kRight);
            guitest::pump(20);
        }
        EXPECT_TRUE(atTheEnd(page, vertical));
        page->Scroll(0, 0);
    }

    void wheelThrough(const std::string& what)
    {
        SCOPED_TRACE(what);
        auto* page = dynamic_cast<wxScrolledWindow*>(panel()->getNotebook()->GetCurrentPage());
        ASSERT_NE(page, nullptr);
        page->Update();
        ASSERT_TRUE(guitest::pumpUntil([page] { return settled(page); }, kSettleLimitMs)) << "never settled";
        scrollsToItsEnd(page, true);
        scrollsToItsEnd(page, false);
    }

    int m_scrolled = 0; // directions of pages that had to scroll
};

TEST_P(FontSizeRealInput, TheWheelScrollsEveryPageToItsEnd)
{
    startAtFontSize();
    const struct {
        int page;
        int subPage;
        const char* name;
    } pages[] = {
        {MyPanel::PAGE_SAMPLES, 0, "samples"},
        {MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_LOOP_EDITOR, "loop_editor"},
        {MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, "sample_configuration"},
        {MyPanel::PAGE_SOUNDS, MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, "analogue_settings"},
        {MyPanel::PAGE_MAPS, 0, "maps"},
        {MyPanel::PAGE_PRESETS, 0, "presets"},
    };
    for (const auto& page : pages) {
        panel()->getSoundPage()->getSubNotebook()->SetSelection(page.subPage);
        panel()->getNotebook()->SetSelection(page.page);
        wheelThrough(page.name);
    }
    // The largest size needs the scrolling; the default needs none.
    if (GetParam() == 12) {
        EXPECT_GT(m_scrolled, 0);
    }
    if (GetParam() == kDefaultPoints) {
        EXPECT_EQ(m_scrolled, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FontSizes, FontSizeRealInput, ::testing::Values(4, 8, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(FontSizes, FontSizeTest, ::testing::Values(4, 8, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace
