// A tab switch shows the record as it is: only the page in front is refreshed, so a page
// brought in front after an edit made elsewhere must come up to date on the way, and look
// exactly as a refresh of it would leave it; showing it writes nothing into the image.
#include "test_shell_fixture.h"

#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"
#include "sound/soundselection.h"
#include "sound/soundsynthpanel.h"
#include "support/controlevents.h"
#include "support/realinput.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <sstream>
#include <vector>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

namespace {

// What the user can read off `window` and every control below it: texts, values, choices,
// toggles, which are enabled, and the weight of their fonts.
void describe(wxWindow* window, std::ostringstream& out)
{
    out << window->GetName() << (window->IsEnabled() ? "" : " off") << " w" << window->GetFont().GetWeight();
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        out << " text=" << text->GetValue();
    else if (auto* slider = dynamic_cast<wxSlider*>(window))
        out << " slider=" << slider->GetValue();
    else if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
        out << " spin=" << spin->GetValue();
    else if (auto* toggle = dynamic_cast<wxToggleButton*>(window))
        out << " toggle=" << toggle->GetValue() << " " << toggle->GetLabel();
    else if (auto* check = dynamic_cast<wxCheckBox*>(window))
        out << " check=" << check->GetValue();
    else if (auto* combo = dynamic_cast<wxComboBox*>(window))
        out << " combo=" << combo->GetSelection() << " " << combo->GetValue();
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        out << " choice=" << choice->GetSelection();
    else if (auto* control = dynamic_cast<wxControl*>(window))
        out << " label=" << control->GetLabel();
    out << "\n";
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            describe(child, out);
}

std::string describe(wxWindow* page)
{
    std::ostringstream out;
    describe(page, out);
    return out.str();
}

struct Edit {
    const char* name;
    int page;    // where the edit is made
    int subPage; // on the Sounds page, the sub-page in front; -1 elsewhere
    std::function<void(MyPanel&)> apply;
};

class PageSwitchTest : public ShellTest
{
protected:
    void show(int page, int subPage)
    {
        if (subPage >= 0)
            panel()->getSoundPage()->getSubNotebook()->SetSelection(subPage);
        panel()->getNotebook()->SetSelection(page);
        guitest::pump(10);
    }

    // The whole image as its data file: records, maps, presets, sample names and words.
    std::vector<unsigned char> imageBytes() const
    {
        const std::string path = (folder / "image.p2k").string();
        EXPECT_TRUE(panel()->getImage()->save(path.c_str()));
        return readFileBytes(path);
    }

    // Every setting as the settings file holds it.
    std::vector<unsigned char> settingsBytes() const
    {
        panel()->saveConfig();
        std::vector<unsigned char> bytes = readConfig();
        EXPECT_FALSE(bytes.empty());
        return bytes;
    }

    // Every page and sub-page other than the one of the edit, brought in front.
    std::vector<std::pair<int, int>> otherViews(const Edit& edit) const
    {
        std::vector<std::pair<int, int>> views;
        for (int page = MyPanel::PAGE_SAMPLES; page <= MyPanel::PAGE_PRESETS; ++page) {
            if (page != MyPanel::PAGE_SOUNDS) {
                if (page != edit.page)
                    views.emplace_back(page, -1);
                continue;
            }
            for (int sub = MySoundParam::SUBPAGE_LOOP_EDITOR; sub <= MySoundParam::SUBPAGE_ANALOGUE_SETTINGS; ++sub)
                if (edit.page != page || edit.subPage != sub)
                    views.emplace_back(page, sub);
        }
        return views;
    }
};

TEST_F(PageSwitchTest, APageBroughtInFrontAfterAnEditElsewhereShowsTheRecordAsARefreshWould)
{
    const std::vector<unsigned short> words(4000, 3000);
    const Edit edits[] = {
        {"a sample given to an empty slot (as an import does)", MyPanel::PAGE_SAMPLES, -1,
         [&](MyPanel& p) {
             p.getImage()->setSampleData(3, words.data(), unsigned(words.size()), 31250);
             p.updateGUI();
         }},
        {"an analogue settings slider of the current sound", MyPanel::PAGE_SOUNDS,
         MySoundParam::SUBPAGE_ANALOGUE_SETTINGS,
         [](MyPanel& p) {
             wxSlider* slider = p.getSoundPage()->getSynthPage()->slider(SynthControls::AMP_ATTACK);
             guitest::moveSlider(slider, slider->GetValue() == 20 ? 40 : 20);
         }},
        {"another sound made current from the sound selection row", MyPanel::PAGE_SOUNDS,
         MySoundParam::SUBPAGE_LOOP_EDITOR, [](MyPanel& p) { p.activateSoundOnGui(3); }},
        {"every sound's sample cleared (as a clear of the image does)", MyPanel::PAGE_MAPS, -1,
         [](MyPanel& p) {
             p.getImage()->clear();
             p.updateGUI();
         }},
    };
    start();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        for (const auto& [page, subPage] : otherViews(edit)) {
            SCOPED_TRACE("page " + std::to_string(page) + " sub-page " + std::to_string(subPage));
            show(edit.page, edit.subPage);
            edit.apply(*panel());
            guitest::pump(10);
            const std::vector<unsigned char> image = imageBytes();
            const std::vector<unsigned char> settings = settingsBytes();

            show(page, subPage);
            wxWindow* front = panel()->getNotebook()->GetCurrentPage();
            const std::string shown = describe(front);
            EXPECT_EQ(imageBytes(), image) << "bringing the page in front wrote into the image";
            EXPECT_EQ(settingsBytes(), settings) << "bringing the page in front changed a setting";
            panel()->updateGUI();
            EXPECT_EQ(shown, describe(front));
        }
    }
}

// The report that enables or blocks "Transfer to Prophet" follows the image whichever page
// is in front.
TEST_F(PageSwitchTest, TheTransferMenuFollowsTheBanksWhicheverPageIsInFront)
{
    start();
    wxMenuItem* transfer = nullptr;
    wxMenuBar* menus = frame->GetMenuBar();
    for (size_t menu = 0; menu < menus->GetMenuCount(); ++menu)
        for (wxMenuItem* item : menus->GetMenu(menu)->GetMenuItems())
            if (item->GetItemLabelText() == "Transfer to Prophet")
                transfer = item;
    ASSERT_NE(transfer, nullptr);
    Ziduz2000& image = *panel()->getImage();
    const std::vector<unsigned short> words(image.getMaxSampleWords(), 2048);
    for (int page : {MyPanel::PAGE_SOUNDS, MyPanel::PAGE_MAPS, MyPanel::PAGE_PRESETS}) {
        SCOPED_TRACE(page);
        show(page, -1);
        image.clear();
        panel()->updateGUI();
        EXPECT_TRUE(transfer->IsEnabled());
        for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
            image.setSampleData(slot, words.data(), unsigned(words.size()), 31250);
        panel()->updateGUI();
        EXPECT_FALSE(transfer->IsEnabled()) << "banks over-full";
    }
}

// ---- Real clicks on the tabs -----------------------------------------------------------

enum class FocusBefore {
    Tabs,     // on the tabs of the notebook clicked
    Field,    // in the first text field of the page in front
    MainTabs, // on the main tabs (a sub-tab click right after a click on the Sounds tab)
};

enum class FocusAfter {
    ClickedTabs,  // on the tabs of the notebook clicked
    MainTabs,     // on the main tabs
    FirstControl, // where the Tab key takes it from the tabs: the new page's first control
};

struct TabClickCase {
    const char* name;
    bool sub; // a sound sub-tab, else a main tab
    int page; // the tab clicked
    int from; // the page in front before
    FocusBefore before;
    FocusAfter after;
};

// What a window is, for a failure message.
std::string nameOf(const wxWindow* window)
{
    if (window == nullptr)
        return "nothing";
    std::string name = wxString(window->GetClassInfo()->GetClassName()).utf8_str().data();
    if (!window->GetLabel().empty())
        name += " \"" + std::string(window->GetLabel().utf8_str().data()) + "\"";
    return name + " at " + std::to_string(window->GetScreenPosition().x) + "," +
           std::to_string(window->GetScreenPosition().y);
}

// The first field a user types into on `page`: an editable text field (not one dressed as a
// display) or a spin field.
wxWindow* firstField(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (auto* text = dynamic_cast<wxTextCtrl*>(child);
            text != nullptr && text->IsEditable() && !text->UseBackgroundColour())
            return text;
        if (dynamic_cast<wxSpinCtrl*>(child) != nullptr)
            return child;
        if (wxWindow* field = firstField(child))
            return field;
    }
    return nullptr;
}

class TabClickRealInput : public PageSwitchTest
{
protected:
    wxNotebook* mainBook() const { return panel()->getNotebook(); }
    wxNotebook* subBook() const { return panel()->getSoundPage()->getSubNotebook(); }
    wxNotebook* bookOf(const TabClickCase& row) const { return row.sub ? subBook() : mainBook(); }

    // Shows the row's page before the click, with the focus where the row says.
    void prepare(const TabClickCase& row)
    {
        wxNotebook* book = bookOf(row);
        if (row.sub)
            mainBook()->SetSelection(MyPanel::PAGE_SOUNDS);
        book->SetSelection(row.from);
        wxWindow* focus = row.before == FocusBefore::Tabs ? book : mainBook();
        if (row.before == FocusBefore::Field) {
            ASSERT_TRUE(guitest::pumpUntil([&] { return (focus = firstField(book->GetPage(row.from))) != nullptr; }))
                << "no field on the page before";
        }
        focus->SetFocus();
        ASSERT_TRUE(guitest::pumpUntil([&] { return focusedIn(focus); }, 10000))
            << "the focus before the click is on " << nameOf(wxWindow::FindFocus());
    }

    // Where the Tab key takes the focus from the tabs of the row's new page.
    wxWindow* firstControl(const TabClickCase& row)
    {
        wxNotebook* book = bookOf(row);
        book->SetSelection(row.page);
        book->SetFocus();
        EXPECT_TRUE(guitest::pumpUntil([&] { return wxWindow::FindFocus() == book; }, 10000));
        wxUIActionSimulator().Char(WXK_TAB);
        EXPECT_TRUE(guitest::pumpUntil([&] { return wxWindow::FindFocus() != book; }, 10000));
        return wxWindow::FindFocus();
    }

    void clickTab(const TabClickCase& row)
    {
        wxNotebook* book = bookOf(row);
        guitest::realClick(book, tabPoint(book, row.page));
        ASSERT_TRUE(guitest::pumpUntil([&] { return book->GetSelection() == row.page; }, 10000));
    }

    // The focus the click left is on the keyboard's way: Tab moves it on, Shift+Tab brings it
    // back.
    void expectTabAndBack()
    {
        wxWindow* start = wxWindow::FindFocus();
        wxUIActionSimulator user;
        user.Char(WXK_TAB);
        ASSERT_TRUE(guitest::pumpUntil([&] { return wxWindow::FindFocus() != start; }, 10000))
            << "Tab does not move the focus from " << nameOf(start);
        user.Char(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(guitest::pumpUntil([&] { return wxWindow::FindFocus() == start; }, 10000))
            << "Shift+Tab leaves the focus on " << nameOf(wxWindow::FindFocus()) << ", not on " << nameOf(start);
    }

    // The focus holder `focus` or a part of it (a spin field's text, a combo box's entry).
    static bool focusedIn(const wxWindow* focus)
    {
        for (const wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent())
            if (window == focus)
                return true;
        return false;
    }

    // The middle of the tab of `page`, in the notebook's own coordinates.
    static wxPoint tabPoint(wxNotebook* book, int page)
    {
        wxRect tab(INT_MAX, INT_MAX, 0, 0);
        for (int y = 0; y < std::min(book->GetSize().y, 60); y += 2)
            for (int x = 0; x < book->GetSize().x; x += 2)
                if (book->HitTest(wxPoint(x, y)) == page)
                    tab.Union(wxRect(x, y, 1, 1));
        EXPECT_GT(tab.width, 0) << "no tab found for page " << page;
        return tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2);
    }
};

// A click on another tab leaves the keyboard focus on the tabs that had it; from a field
// of the old page it goes to the new page's first control, as the Tab key from the tabs
// would take it. Right after a click on the Sounds tab, a click on a sub-tab leaves the
// focus on the main tabs.
TEST_F(TabClickRealInput, TheKeyboardFocusEndsWhereTheClickKindLeavesIt)
{
    constexpr int kSamples = MyPanel::PAGE_SAMPLES;
    constexpr int kSounds = MyPanel::PAGE_SOUNDS;
    constexpr int kMaps = MyPanel::PAGE_MAPS;
    constexpr int kPresets = MyPanel::PAGE_PRESETS;
    constexpr int kLoop = MySoundParam::SUBPAGE_LOOP_EDITOR;
    constexpr int kSample = MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION;
    constexpr int kAnalogue = MySoundParam::SUBPAGE_ANALOGUE_SETTINGS;
    const TabClickCase rows[] = {
        {"main tab, focus on the tabs", false, kMaps, kSamples, FocusBefore::Tabs, FocusAfter::ClickedTabs},
        {"main tab Sounds, focus on the tabs", false, kSounds, kPresets, FocusBefore::Tabs, FocusAfter::ClickedTabs},
        {"main tab Maps from a field", false, kMaps, kSamples, FocusBefore::Field, FocusAfter::FirstControl},
        {"main tab Samples from a field", false, kSamples, kSounds, FocusBefore::Field, FocusAfter::FirstControl},
        {"main tab Sounds from a field", false, kSounds, kSamples, FocusBefore::Field, FocusAfter::FirstControl},
        {"sub-tab, focus on the tabs", true, kAnalogue, kLoop, FocusBefore::Tabs, FocusAfter::ClickedTabs},
        {"sub-tab Sample Configuration from a field", true, kSample, kLoop, FocusBefore::Field,
         FocusAfter::FirstControl},
        {"sub-tab Loop Editor from a field", true, kLoop, kSample, FocusBefore::Field, FocusAfter::FirstControl},
        {"sub-tab, focus on the main tabs", true, kSample, kLoop, FocusBefore::MainTabs, FocusAfter::MainTabs},
    };
    start();
    // A slot with a sample: its fields on the Samples page take typing.
    const std::vector<unsigned short> words(4000, 3000);
    panel()->getImage()->setSampleData(0, words.data(), unsigned(words.size()), 31250);
    panel()->updateGUI();
    ASSERT_TRUE(guitest::giveKeyboard(frame.get()));
    for (const TabClickCase& row : rows) {
        SCOPED_TRACE(row.name);
        wxWindow* first = row.after == FocusAfter::FirstControl ? firstControl(row) : nullptr;
        prepare(row);
        clickTab(row);
        wxWindow* expected = row.after == FocusAfter::ClickedTabs ? bookOf(row)
                             : row.after == FocusAfter::MainTabs  ? mainBook()
                                                                  : first;
        EXPECT_TRUE(guitest::pumpUntil([&] { return wxWindow::FindFocus() == expected; }, 3000))
            << "the focus is on " << nameOf(wxWindow::FindFocus()) << ", not on " << nameOf(expected);
        expectTabAndBack();
    }
}

} // namespace
