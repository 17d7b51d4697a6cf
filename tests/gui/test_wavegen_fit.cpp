// The wave generator dialog on a screen smaller than its pages: it stays within the room it
// is given and its pages scroll over every control; where it fits, it keeps its size.
#include "test_shell_fixture.h"

#include "controls/wavedisp.h"
#include "support/firstpaint.h"
#include "wavegen/dcoset.h"
#include "wavegen/wavegen.h"
#include "wavegen/wavekeyboard.h"

#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

namespace {

// The size the main panel gives the dialog.
const wxSize kGivenSize(1024, 710);

std::string text(const wxSize& size)
{
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// The window's rectangle in the coordinates of its top-level window.
wxRect inDialog(wxWindow* window)
{
    wxWindow* dialog = wxGetTopLevelParent(window);
    return wxRect(dialog->ScreenToClient(window->GetScreenPosition()), window->GetSize());
}

// The shown windows below `parent` that hold no others: the controls a user sees.
std::vector<wxWindow*> shownControls(wxWindow* parent)
{
    std::vector<wxWindow*> controls;
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown())
            continue;
        if (child->GetChildren().empty()) {
            controls.push_back(child);
            continue;
        }
        const std::vector<wxWindow*> inner = shownControls(child);
        controls.insert(controls.end(), inner.begin(), inner.end());
    }
    return controls;
}

class WaveGenFitTest : public ShellTest
{
protected:
    void startAtFontSize(int points)
    {
        writeConfig({static_cast<unsigned char>(points)});
        start();
        ASSERT_EQ(frame->GetFont().GetPointSize(), points);
    }

    // Every page shown once, so each has had its refit after its first drawing.
    void showEveryPage(WaveGen* gen)
    {
        wxNotebook* notebook = gen->getNotebook();
        std::vector<std::unique_ptr<guitest::PaintCounter>> paints;
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            paints.push_back(std::make_unique<guitest::PaintCounter>(notebook->GetPage(i)));
        gen->Show();
        ASSERT_TRUE(guitest::pumpUntil([&] { return gen->IsShownOnScreen(); }));
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
            notebook->SetSelection(i);
            notebook->GetPage(i)->Update();
            ASSERT_TRUE(guitest::waitForFirstPaintRefit(*paints[i])) << "page " << i;
        }
        notebook->SetSelection(0);
        ASSERT_TRUE(guitest::pumpUntil([&] { return notebook->GetPage(0)->IsShownOnScreen(); }));
    }
};

// The dialog as the main panel makes it: at the smaller font sizes its pages fit on the
// test display, and it keeps the size it has always had; at the largest the pages are
// wider than the display, and the dialog stops at its edge.
TEST_F(WaveGenFitTest, ThePanelsDialogKeepsItsSizeWhereItFitsTheDisplay)
{
    struct Case {
        int points;
        wxSize size; // wxDefaultSize: as large as the display's client area allows
    };
    const Case cases[] = {{4, kGivenSize}, {8, wxSize(1076, 710)}, {12, wxDefaultSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " pt");
        startAtFontSize(c.points);
        WaveGen* gen = panel()->getWaveGen();
        showEveryPage(gen);
        const wxSize display = wxDisplay(gen).GetClientArea().GetSize();
        if (c.size != wxDefaultSize) {
            EXPECT_EQ(text(gen->GetSize()), text(c.size));
        } else {
            EXPECT_LE(gen->GetSize().x, display.x);
            EXPECT_LE(gen->GetSize().y, display.y);
        }
        gen->Hide();
        frame->Destroy();
        frame = nullptr;
        guitest::pump(50);
    }
}

// A dialog given less room than its pages need, at the smallest and the largest font:
// it keeps within that room, the view and the keyboard with it, and each page scrolls
// over all its controls, sideways where it is narrower and down where it is lower.
TEST_F(WaveGenFitTest, GivenLessRoomThanItsPagesNeedItsPagesScroll)
{
    struct Case {
        int points;
        wxSize limit;
    };
    const Case cases[] = {
        {4, wxSize(800, 900)},  // narrower than every page
        {12, wxSize(1000, 560)}, // narrower, and too low for the pages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " pt within " + text(c.limit));
        startAtFontSize(c.points);
        auto* gen = new WaveGen(panel(), wxID_ANY, 0, nullptr, nullptr, nullptr, wxDefaultPosition, kGivenSize,
                                WaveGen::kStyle, "frame", c.limit);
        showEveryPage(gen);

        EXPECT_LE(gen->GetSize().x, c.limit.x) << text(gen->GetSize());
        EXPECT_LE(gen->GetSize().y, c.limit.y) << text(gen->GetSize());
        const wxRect inside(gen->GetClientSize());
        for (wxWindow* row : {static_cast<wxWindow*>(gen->getWaveDisp()), static_cast<wxWindow*>(gen->getNotebook()),
                              static_cast<wxWindow*>(gen->getKeyboard())})
            EXPECT_TRUE(inside.Contains(inDialog(row))) << row->GetClassInfo()->GetClassName();

        wxNotebook* notebook = gen->getNotebook();
        bool someScrolls = false;
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i));
            notebook->SetSelection(i);
            guitest::pump(100);
            auto* page = dynamic_cast<wxScrolledWindow*>(notebook->GetPage(i));
            ASSERT_NE(page, nullptr);
            const wxSize contents = page->GetSizer()->GetMinSize();
            const wxSize area = page->GetVirtualSize();
            EXPECT_GE(area.x, contents.x);
            EXPECT_GE(area.y, contents.y);
            someScrolls |= page->GetClientSize().x < contents.x || page->GetClientSize().y < contents.y;
            // Scrolled to its far corner, the page shows its contents' far corner.
            int unitX = 0;
            int unitY = 0;
            page->GetScrollPixelsPerUnit(&unitX, &unitY);
            page->Scroll(area.x / unitX + 1, area.y / unitY + 1);
            guitest::pump(50);
            for (wxWindow* contentsWindow : page->GetChildren()) {
                const wxRect shown(page->CalcUnscrolledPosition(wxPoint(0, 0)), page->GetClientSize());
                const wxRect placed(page->CalcUnscrolledPosition(contentsWindow->GetPosition()),
                                    contentsWindow->GetSize());
                EXPECT_GE(shown.GetRight(), placed.GetRight()) << "the contents' right edge cannot be reached";
                EXPECT_GE(shown.GetBottom(), placed.GetBottom()) << "the contents' lower edge cannot be reached";
            }
            guitest::screenshot(gen, "wavegen_fit_" + std::to_string(c.points) + "_" + std::to_string(c.limit.x) +
                                         "_page" + std::to_string(i));
            page->Scroll(0, 0);
        }
        EXPECT_TRUE(someScrolls) << "the case does not make the pages scroll";
        gen->Destroy();
        guitest::pump(50);
        frame->Destroy();
        frame = nullptr;
        guitest::pump(50);
    }
}

// On a 1280 x 1024 display at the largest font, the three groups of an oscillator page
// side by side are wider than the display: the envelope goes under the other two, so that
// every control shows without scrolling sideways.
TEST_F(WaveGenFitTest, OnASmallDisplayAtTheLargestFontEveryOscillatorControlShowsWithoutScrolling)
{
    const wxSize limit(1280, 1024);
    startAtFontSize(12);
    auto* gen = new WaveGen(panel(), wxID_ANY, 0, nullptr, nullptr, nullptr, wxDefaultPosition, kGivenSize,
                            WaveGen::kStyle, "frame", limit);
    showEveryPage(gen);
    EXPECT_LE(gen->GetSize().x, limit.x) << text(gen->GetSize());
    EXPECT_LE(gen->GetSize().y, limit.y) << text(gen->GetSize());

    wxNotebook* notebook = gen->getNotebook();
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        notebook->SetSelection(i);
        guitest::pump(100);
        wxWindow* page = notebook->GetPage(i);
        const wxRect shown(page->GetClientSize());
        const wxSize contents = page->GetSizer()->GetMinSize();
        EXPECT_GE(shown.width, contents.x) << "the page scrolls sideways";
        EXPECT_GE(shown.height, contents.y) << "the page scrolls down";
        for (wxWindow* control : shownControls(page)) {
            const wxRect placed(page->ScreenToClient(control->GetScreenPosition()), control->GetSize());
            EXPECT_TRUE(shown.Contains(placed)) << control->GetClassInfo()->GetClassName() << " \""
                                                << control->GetLabel() << "\" at " << placed.x << "," << placed.y;
        }
    }
    DCOSet* oscillator = gen->getDCOSet(0);
    notebook->SetSelection(1);
    guitest::pump(100);
    guitest::screenshot(gen, "wavegen_fit_12_1280_oscillator");
    // The envelope lies below the oscillator's own group.
    EXPECT_GT(oscillator->m_envelopePanel->GetPosition().y, oscillator->m_dcoPanel->GetRect().GetBottom());
    gen->Destroy();
    guitest::pump(50);
}

} // namespace
