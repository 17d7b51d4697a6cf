#include "controls/envdisp.h"
#include "controls/keyboard.h"
#include "controls/wavedisp.h"
#include "support/controlevents.h"
#include "support/guitest.h"
#include "support/picture.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

namespace {

const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
const wxColour kGreen(0, 255, 0);
const wxColour kRed(255, 0, 0);

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guitest::ensureApp();
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(1100, 700));
        // Controls sit on a page, as in the program, and keep their own sizes there.
        page = new wxPanel(frame);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::pump(10);
    }
    void showFrame()
    {
        frame->Show();
        frame->Raise();
        guitest::pump(200);
    }

    wxFrame* frame = nullptr;
    wxPanel* page = nullptr;
};

// A keyboard that records its hooks the way a page keyboard would read them.
class RecordingKeyboard : public Keyboard
{
public:
    using Keyboard::Keyboard;

    std::function<void(RecordingKeyboard&)> setup;
    std::function<void()> duringNoteOn; // a page opening a modal window, say
    std::vector<std::string> calls;
    int setups = 0;

    void setupKeyboadInfo() override
    {
        ++setups;
        if (setup)
            setup(*this);
    }
    void noteOn() override
    {
        record("on");
        if (duringNoteOn) {
            duringNoteOn();
            calls.push_back("on returned");
        }
    }
    void noteOff() override { record("off"); }
    void rightClick() override { record("right"); }

private:
    void record(const char* hook)
    {
        calls.push_back(std::string(hook) + " " + std::to_string(currentNote) + " " + std::to_string(currentVelocity));
    }
};


// Takes the mouse away the way the system does (another application grabbing it): the
// toolkit forgets the capture, then tells the window.
void stealMouseCapture()
{
    wxWindow::GTKHandleCaptureLost();
}

} // namespace

TEST_F(ControlsTest, KeyboardDrawsOutlinesColourHalvesAndLabels)
{
    auto* keyboard = new RecordingKeyboard(page, wxID_ANY, wxPoint(0, 0), wxSize(970, 100));
    keyboard->setup = [](RecordingKeyboard& kb) {
        kb.setUpperNoteColour(60, wxColour(200, 0, 0));
        kb.setLowerNoteColour(60, wxColour(0, 0, 200));
        kb.setUpperNoteColour(61, wxColour(0, 150, 0));
        kb.addBlackNoteText(64, "E3", false);
        kb.addNoteText(64, "map", wxColour(0, 0, 255), false);
        kb.addBlackNoteText(72, "up", true);
    };
    const wxColour gap(120, 130, 140);
    wxImage image = picture(wxSize(970, 100), [&](wxDC& dc) { keyboard->paint(dc); }, gap, "keyboard");
    EXPECT_EQ(keyboard->setups, 1);

    EXPECT_PIXEL(image, 10, 80, kWhite);          // inside white key 36
    EXPECT_PIXEL(image, 0, 80, kBlack);           // its outline
    EXPECT_PIXEL(image, 25, 80, kBlack);
    EXPECT_PIXEL(image, 26, 80, gap);             // the column between two white keys is left alone
    EXPECT_PIXEL(image, 27, 80, kBlack);          // outline of 38
    EXPECT_PIXEL(image, 25, 20, kBlack);          // black key 37 lies over 36
    EXPECT_PIXEL(image, 382, 30, wxColour(200, 0, 0));  // key 60, top half
    EXPECT_PIXEL(image, 390, 75, wxColour(0, 0, 200));  // key 60, bottom half
    EXPECT_PIXEL(image, 405, 10, wxColour(0, 150, 0));  // black key 61, top half
    EXPECT_PIXEL(image, 405, 40, kBlack);               // black key 61, bottom half
    EXPECT_PIXEL(image, 969, 50, kBlack);               // the cut-off top key's outline ends at the edge

    // Labels of key 64 (x 432..458) sit in its bottom part; key 62 (x 405..431) has none.
    const auto inked = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                count += at(image, x, y) != kWhite;
        return count;
    };
    EXPECT_GT(inked(433, 60, 456, 98), 10);
    EXPECT_EQ(inked(406, 60, 429, 98), 0);
    EXPECT_GT(inked(568, 20, 584, 49), 10);  // "up" on key 72, above the middle
    EXPECT_EQ(inked(568, 51, 584, 98), 0);

    // Labels live for one drawing: the next one starts from empty lists.
    keyboard->setup = nullptr;
    wxImage plain = picture(wxSize(970, 100), [&](wxDC& dc) { keyboard->paint(dc); }, gap);
    for (int y = 60; y <= 98; ++y)
        for (int x = 433; x <= 456; ++x)
            ASSERT_EQ(str(at(plain, x, y)), str(kWhite)) << x << "," << y;
    // Colours stay until reset.
    EXPECT_PIXEL(plain, 382, 30, wxColour(200, 0, 0));
    keyboard->resetKeyboardColours();
    plain = picture(wxSize(970, 100), [&](wxDC& dc) { keyboard->paint(dc); }, gap);
    EXPECT_PIXEL(plain, 382, 30, kWhite);
}

TEST_F(ControlsTest, KeyboardHoldsTheMouseFromPressToRelease)
{
    auto* keyboard = new RecordingKeyboard(page, wxID_ANY, wxPoint(0, 0), wxSize(970, 100));
    showFrame();

    // Pressed on 60, dragged over 61 and out of the control, released outside: the
    // release still arrives because the keyboard holds the mouse.
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(385, 80), true);
    EXPECT_TRUE(keyboard->HasCapture());
    guitest::mouseAt(keyboard, wxEVT_MOTION, wxPoint(400, 20), true);
    guitest::mouseAt(keyboard, wxEVT_MOTION, wxPoint(400, -30), true);
    guitest::mouseAt(keyboard, wxEVT_LEFT_UP, wxPoint(400, -30), false);
    EXPECT_FALSE(keyboard->HasCapture());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"on 60 101", "off 60 101", "on 61 50", "off 61 50"}));

    // GTK's double click: press, release, press, double click, release. The double click
    // is a press of its own and the second press must not capture twice.
    keyboard->calls.clear();
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(25, 25), true);
    guitest::mouseAt(keyboard, wxEVT_LEFT_UP, wxPoint(25, 25), false);
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(25, 25), true);
    guitest::mouseAt(keyboard, wxEVT_LEFT_DCLICK, wxPoint(25, 25), true);
    EXPECT_TRUE(keyboard->HasCapture());
    guitest::mouseAt(keyboard, wxEVT_LEFT_UP, wxPoint(25, 25), false);
    EXPECT_FALSE(keyboard->HasCapture());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"on 37 63", "off 37 63", "on 37 63", "on 37 63", "off 37 63"}));

    // Losing the mouse mid-press counts as the release.
    keyboard->calls.clear();
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(10, 99), true);
    stealMouseCapture();
    EXPECT_FALSE(keyboard->HasCapture());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"on 36 125", "off 36 125"}));

    // A hook that takes the mouse away while it runs (a modal window) gets the note-off
    // that loss stands for once it has returned, not from inside itself.
    keyboard->calls.clear();
    keyboard->duringNoteOn = [] { stealMouseCapture(); };
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(10, 99), true);
    keyboard->duringNoteOn = nullptr;
    EXPECT_FALSE(keyboard->HasCapture());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"on 36 125", "on returned", "off 36 125"}));

    // A press beside every key still takes the mouse and its release still sends note-off;
    // motion without the button and right presses follow their own rules.
    keyboard->calls.clear();
    guitest::mouseAt(keyboard, wxEVT_MOTION, wxPoint(420, 80), false);
    guitest::mouseAt(keyboard, wxEVT_RIGHT_DOWN, wxPoint(420, 80), false);
    guitest::mouseAt(keyboard, wxEVT_RIGHT_DOWN, wxPoint(2000, 80), false);
    guitest::mouseAt(keyboard, wxEVT_LEFT_DOWN, wxPoint(2000, 80), true);
    guitest::mouseAt(keyboard, wxEVT_LEFT_UP, wxPoint(2000, 80), false);
    EXPECT_FALSE(keyboard->HasCapture());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"right 62 101", "off 62 101"}));
}

TEST_F(ControlsTest, EnvelopeGraphDrawsSmoothedCurvesFirstAddedOnTop)
{
    auto* graph = new EnvDisp(page, wxID_ANY, wxPoint(0, 0), wxSize(193, 100));
    graph->drawADSR(10, 10, 128, 10, 63, 255, wxColour(200, 50, 100), 0, 1);
    wxImage image = picture(wxSize(193, 100), [&](wxDC& dc) { graph->paint(dc); }, kWhite, "envdisp");

    EXPECT_PIXEL(image, 150, 90, kBlack);                   // background
    EXPECT_PIXEL(image, 150, 2, kBlack);
    EXPECT_PIXEL(image, 26, 50, wxColour(200, 50, 100));   // sustain plateau, row 50 ...
    EXPECT_PIXEL(image, 26, 51, wxColour(200, 50, 100));   // ... and again one pixel down
    EXPECT_PIXEL(image, 26, 49, kBlack);
    EXPECT_PIXEL(image, 120, 50, wxColour(130, 0, 30));    // the darker second release
    EXPECT_PIXEL(image, 120, 51, wxColour(130, 0, 30));

    // E1 then E2: E2 is painted first one step down, E1 last, two steps down, on top.
    graph->clearView();
    graph->drawADSR(0, 63, 0, 63, 63, 255, kRed, 0, 1);
    graph->drawADSR(0, 63, 0, 63, 63, 255, wxColour(0, 0, 255), 0, 1);
    image = picture(wxSize(193, 100), [&](wxDC& dc) { graph->paint(dc); });
    EXPECT_PIXEL(image, 30, 4, wxColour(0, 0, 255));
    EXPECT_PIXEL(image, 30, 8, kRed);
    EXPECT_PIXEL(image, 4, 50, kRed);  // the two attack lines overlap: E1 wins

    graph->clearView();
    image = picture(wxSize(193, 100), [&](wxDC& dc) { graph->paint(dc); }, kWhite);
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 193; x += 7)
            ASSERT_EQ(str(at(image, x, y)), str(kBlack)) << x << "," << y;
}

TEST_F(ControlsTest, WaveformViewDrawsBandMarkersCentreLineAndWave)
{
    auto* view = new WaveDisp(page, wxID_ANY, wxPoint(0, 0), wxSize(500, 100));
    const wxRect all(0, 0, 500, 100);

    // A new view: black with the green centre line only.
    wxImage image = picture(wxSize(500, 100), [&](wxDC& dc) { view->paint(dc, all); }, kWhite);
    EXPECT_PIXEL(image, 250, 50, kGreen);
    EXPECT_PIXEL(image, 0, 10, kBlack);
    EXPECT_PIXEL(image, 250, 10, kBlack);

    std::vector<uint16_t> words(1000, 3000);  // a level line at row 50 - 23 = 27
    view->setSampleWords(1000);
    view->setStartPoint(100);
    view->setEndPoint(300);
    view->setHighlightType(WaveDisp::HIGHLIGHT_SAMPLE);

    // Words but no data: shading, centre line and markers, no waveform.
    image = picture(wxSize(500, 100), [&](wxDC& dc) { view->paint(dc, all); });
    EXPECT_PIXEL(image, 100, 10, wxColour(60, 60, 60));
    EXPECT_PIXEL(image, 400, 27, kBlack);

    view->setSampleData(words.data());
    image = picture(wxSize(500, 100), [&](wxDC& dc) { view->paint(dc, all); }, kWhite);
    EXPECT_PIXEL(image, 49, 10, kBlack);
    EXPECT_PIXEL(image, 50, 10, kRed);                   // start marker over the band's left edge
    EXPECT_PIXEL(image, 100, 10, wxColour(60, 60, 60));  // the band, 100 pixels wide
    EXPECT_PIXEL(image, 149, 10, wxColour(60, 60, 60));
    EXPECT_PIXEL(image, 150, 10, kRed);                  // end marker
    EXPECT_PIXEL(image, 151, 10, kBlack);
    EXPECT_PIXEL(image, 0, 10, kGreen);                  // the four loop markers at 0, release last
    EXPECT_PIXEL(image, 400, 50, kGreen);                // centre line
    EXPECT_PIXEL(image, 400, 27, kWhite);                // waveform
    EXPECT_PIXEL(image, 100, 27, kWhite);

    view->setHighlightType(static_cast<WaveDisp::hightlighttype_te>(4));
    image = picture(wxSize(500, 100), [&](wxDC& dc) { view->paint(dc, all); });
    EXPECT_PIXEL(image, 100, 10, kBlack);
    EXPECT_PIXEL(image, 50, 10, kRed);
}

// Each column's segment runs from the previous column's point to its own and is drawn
// without smoothing: every pixel is the waveform's white, the background or the centre
// line, never a blend, and no row between two neighbouring points is left out, however
// steep the step.
TEST_F(ControlsTest, WaveformViewDrawsEachColumnSegmentUnsmoothedAndUnbroken)
{
    constexpr int kWidth = 500;
    constexpr int kHeight = 100;
    const struct {
        const char* name;
        std::function<uint16_t(size_t)> word;
    } cases[] = {
        {"full-scale swing every column", [](size_t i) { return uint16_t(i % 2 ? 4095 : 0); }},
        {"one step across the centre", [](size_t i) { return uint16_t(i < 250 ? 300 : 3900); }},
        {"steep sine", [](size_t i) { return uint16_t(2048 + 2000 * std::sin(double(i) * 0.9)); }},
    };
    auto* view = new WaveDisp(page, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> words(kWidth);  // one word per column
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = c.word(i);
        view->setSampleData(words.data());
        view->setSampleWords(uint32_t(words.size()));
        const wxImage image =
            picture(wxSize(kWidth, kHeight), [&](wxDC& dc) { view->paint(dc, wxRect(0, 0, kWidth, kHeight)); });

        // Column 0 holds the six markers, all at point 0.
        int blended = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 1; x < kWidth; ++x) {
                const wxColour colour = at(image, x, y);
                blended += colour != kWhite && colour != kBlack && !(colour == kGreen && y == kHeight / 2);
            }
        EXPECT_EQ(blended, 0);

        int gaps = 0;
        for (int x = 2; x < kWidth; ++x) {
            const int from = wavemath::rowForWord(words[x - 1], kHeight);
            const int to = wavemath::rowForWord(words[x], kHeight);
            for (int y = std::min(from, to); y <= std::min(std::max(from, to), kHeight - 1); ++y)
                gaps += at(image, x - 1, y) != kWhite && at(image, x, y) != kWhite;
        }
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(ControlsTest, WaveformViewDrawsAVisibleSliceExactlyAsTheWholeArea)
{
    auto* view = new WaveDisp(page, wxID_ANY, wxPoint(0, 0), wxSize(500, 100));
    std::vector<uint16_t> words(1000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(2048 + 1800 * std::sin(double(i) * 0.05) * std::cos(double(i) * 0.011));
    view->setSampleData(words.data());
    view->setSampleWords(1000);
    view->setStartPoint(120);
    view->setEndPoint(900);
    view->setSustainLoopStart(400);
    view->setSustainLoopEnd(700);
    view->setHighlightType(WaveDisp::HIGHLIGHT_SUSTAIN_LOOP);
    guitest::saveBitmap(wxBitmap(picture(wxSize(500, 100), [&](wxDC& dc) { view->paint(dc, wxRect(0, 0, 500, 100)); })),
                        "wavedisp");
    view->zoomIn();
    view->zoomIn();
    ASSERT_EQ(view->getVirtualWidth(), 2000u);
    ASSERT_EQ(view->getVirtualHeight(), 85u);

    const wxImage whole = picture(wxSize(2000, 85), [&](wxDC& dc) { view->paint(dc, wxRect(0, 0, 2000, 85)); });
    for (int left : {0, 1, 700, 1500}) {
        SCOPED_TRACE(left);
        const wxImage slice = picture(wxSize(500, 85), [&](wxDC& dc) {
            dc.SetDeviceOrigin(-left, 0);
            view->paint(dc, wxRect(left, 0, 500, 85));
        });
        int differing = 0;
        for (int y = 0; y < 85; ++y)
            for (int x = 0; x < 500; ++x)
                differing += at(slice, x, y) != at(whole, left + x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ControlsTest, WaveformViewZoomsByWheelAndKeysKeepingTheLeftEdge)
{
    auto* view = new WaveDisp(page, wxID_ANY, wxPoint(0, 0), wxSize(500, 120));
    showFrame();
    const auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(view);
        event.m_wheelRotation = rotation;
        view->GetEventHandler()->ProcessEvent(event);
    };
    const auto key = [&](int code, bool shift = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(view);
        event.m_keyCode = code;
        event.SetShiftDown(shift);
        view->GetEventHandler()->ProcessEvent(event);
    };
    struct Step {
        std::function<void()> action;
        float factor;
    } steps[] = {
        {[&] { wheel(0); }, 0.5f},             // a wheel event without rotation zooms in
        {[&] { wheel(-120); }, 0.25f},
        {[&] { key('+'); }, 0.125f},
        {[&] { key(WXK_NUMPAD_ADD); }, 0.0625f},
        {[&] { key('a'); }, 0.0625f},
        {[&] { wheel(120); }, 0.125f},
        {[&] { key('-'); }, 0.25f},
        {[&] { key(WXK_NUMPAD_SUBTRACT); }, 0.5f},
        {[&] { key('='); }, 0.5f},
        {[&] { key('=', true); }, 0.25f}, // "+" on a US keyboard, as GTK reports it
        {[&] { key('-'); }, 0.5f},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(view->getZoomFactor(), step.factor);
    }
    EXPECT_EQ(view->getVirtualWidth(), 1000u);
    EXPECT_EQ(view->getVirtualHeight(), 105u);

    view->Scroll(7, 0);
    view->zoomIn();
    int x = 0, y = 0;
    view->GetViewStart(&x, &y);
    EXPECT_EQ(x, 14);
    view->zoomOut();
    view->GetViewStart(&x, &y);
    EXPECT_EQ(x, 7);

    view->resetZoom();
    EXPECT_EQ(view->getZoomFactor(), 1.0f);
    EXPECT_EQ(view->getVirtualWidth(), 500u);
    EXPECT_EQ(view->getVirtualHeight(), 120u);
    for (int i = 0; i < 6; ++i)
        view->zoomIn();
    EXPECT_EQ(view->getZoomFactor(), 1.0f / 32);
    EXPECT_EQ(view->getVirtualWidth(), 500u * 32);
    guitest::pump(50);  // the repaints of a real window go through the paint handler
}

TEST_F(ControlsTest, ControlsOnAShownWindow)
{
    auto* keyboard = new Keyboard(page, wxID_ANY, wxPoint(10, 10), wxSize(970, 100));
    auto* graph = new EnvDisp(page, wxID_ANY, wxPoint(10, 120), wxSize(245, 150));
    graph->drawADSR(20, 30, 160, 20, 40, 255, wxColour(255, 200, 0), 0, 1);
    graph->drawADSR(5, 63, 0, 63, 30, -200, wxColour(0, 200, 255), 2, 2);
    auto* view = new WaveDisp(page, wxID_ANY, wxPoint(10, 280), wxSize(970, 200));
    std::vector<uint16_t> words(5000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(2048 + 2000 * std::sin(double(i) * 0.02) * std::exp(-double(i) / 3000));
    view->setSampleData(words.data());
    view->setSampleWords(uint32_t(words.size()));
    view->setEndPoint(4000);
    view->setReleaseLoopStart(2500);
    view->setReleaseLoopEnd(3900);
    view->setHighlightType(WaveDisp::HIGHLIGHT_RELEASE_LOOP);
    showFrame();
    keyboard->render();
    graph->Refresh();
    view->render();
    guitest::pump(100);
    guitest::screenshot(frame, "controls_window");
}
