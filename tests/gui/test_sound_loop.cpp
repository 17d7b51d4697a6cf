// The " Loop Editor " sub-page through the real main window: its layout, the point fields
// and what an edit writes into the record, the loop switches, the sliders, the play mode,
// the looped preview and, with the simulated instrument, the online sends.
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"

#include "controls/wavedisp.h"
#include "core/base/clock.h"
#include "core/files/soundfile.h"
#include "core/image/ziduz2000.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundlooppanel.h"
#include "app/mainmenu.h"
#include "sound/soundparam.h"
#include "support/controlevents.h"
#include "support/siminstrument.h"
#include "support/scriptedsampledialogs.h"
#include "support/simlink.h"
#include "support/simmemory.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <functional>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// Drives the loop editor page of a live main window and checks both what its controls show and
// what they write back. LoopEditorTest starts the shell on the sounds page. makeSound then fills a
// sound's sample words and record, with every point stored as kBegin plus an offset, syncs the
// nibble-pair byte image and makes that sound current. Each case then works a control through the
// guitest helpers and reads the result back from the record struct, its byte mirror
// m_soundparam_au8, the spin fields, the fake audio host's call log or the records the simulated
// instrument receives. Every helper needs startShell to have run first.
constexpr unsigned char kSound = 2;
// Address of the sample's first word in each record made here; points are stored as kBegin plus an
// offset and storedPoint subtracts it again.
constexpr uint32_t kBegin = 0x001000;
// Default sample length; kFixture's end of 3000 and all its loop points lie inside it.
constexpr uint32_t kWords = 4000;
// The sound the cases start from: start 0, end 3000, sustain loop 100..1000, release
// loop 100..2000.
constexpr LoopPointValues kFixture = {0, 3000, 100, 1000, 100, 2000};
// Status of a sound that holds sample data; the cases OR the loop-switch bits onto it.
constexpr unsigned char kUsed = SoundRecord::kHasSample | SoundRecord::kSampled;

// The record field of each point, in the model's order.
Address24 SoundRecord::*const kFieldOf[kLoopPoints] = {
    &SoundRecord::start_point,        &SoundRecord::end_point,          &SoundRecord::sustain_loop_start,
    &SoundRecord::sustain_loop_end,   &SoundRecord::release_loop_start, &SoundRecord::release_loop_end,
};

// Fixture whose helpers reach the sound page, its loop sub-page and the image behind them, and
// build, read and edit sounds through the real widgets.
class LoopEditorTest : public InstrumentShellTest
{
protected:
    // Selects the sounds page and pumps pending events so it is built and laid out before a case
    // touches its controls.
    void startShell(ShellOptions options = {})
    {
        startWith(options);
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
        guitest::pump(20);
    }

    MySoundParam* soundPage() const { return panel()->getSoundPage(); }
    SoundLoopPanelImpl* loop() const { return soundPage()->getLoopPage(); }
    Ziduz2000& image() const { return *panel()->getImage(); }
    // Reads the struct array directly; a change made here reaches m_soundparam_au8 only after
    // updateParamBytesFromStruct, as makeRecord and the switch-back in the replace case do.
    SoundRecord& record(unsigned char sound = kSound) const { return image().m_sound_ast[sound]; }

    // A sound of `words` words (a ramp, so no two neighbours are equal) with its points,
    // written straight into the record, and made current.
    void makeSound(unsigned char sound, uint32_t words, const LoopPointValues& points, unsigned char status = kUsed)
    {
        // A ramp from 100 that restarts every 3000 words: word 0 is 100, word 2999 is 3099, word
        // 3000 is 100 again.
        unsigned short* data = image().getSampleData(sound);
        for (uint32_t i = 0; i < words; ++i)
            data[i] = static_cast<unsigned short>(100 + i % 3000);
        makeRecord(sound, words, points, status);
    }

    void makeSound(unsigned char sound, const std::vector<unsigned short>& words, const LoopPointValues& points,
                   unsigned char status = kUsed)
    {
        // The caller's words are copied as given, so the arrow-button cases can shape the waveform
        // the point search sees.
        std::copy(words.begin(), words.end(), image().getSampleData(sound));
        makeRecord(sound, uint32_t(words.size()), points, status);
    }

    void makeRecord(unsigned char sound, uint32_t words, const LoopPointValues& points, unsigned char status)
    {
        SoundRecord& r = record(sound);
        // Begin and finish bracket the sample: for 4000 words the finish address is 0x001000 +
        // 4000.
        writeAddress(r.begin_addr, kBegin);
        writeAddress(r.finish_addr, kBegin + words);
        for (int point = 0; point < kLoopPoints; ++point)
            writeAddress(r.*kFieldOf[point], kBegin + uint32_t(points[point]));
        r.sample_status = status;
        // Brings the byte image in line with the struct before the sound is made current, so both
        // forms agree when the panel loads it.
        image().updateParamBytesFromStruct();
        // Activation is what gives the point fields their ranges and values, the same as a user
        // switching sound.
        panel()->activateSoundOnGui(sound);
    }

    // The six points as offsets from the sample's first word, wherever it now lies.
    LoopPointValues pointsInImage() const
    {
        const Ziduz2000& i = image();
        return {int32_t(i.getStartPoint(kSound)),       int32_t(i.getEndPoint(kSound)),
                int32_t(i.getSustainLoopStart(kSound)), int32_t(i.getSustainLoopEnd(kSound)),
                int32_t(i.getReleaseLoopStart(kSound)), int32_t(i.getReleaseLoopEnd(kSound))};
    }

    // Reads the six spin fields in LoopPoint order, so the result compares element by element with
    // pointsInImage.
    LoopPointValues pointsShown() const
    {
        LoopPointValues shown{};
        for (int point = 0; point < kLoopPoints; ++point)
            shown[point] = loop()->getPointField(LoopPoint(point))->GetValue();
        return shown;
    }

    // Looks up the command's id in the loop page's context menu and chooses that item on the page,
    // as a user's menu pick would.
    void chooseCommand(SoundCommandMenu::Command command)
    {
        guitest::chooseMenuItem(loop(), SoundCommandMenu::itemIds(*loop()->getContextMenu())[command]);
    }

    // Means something only while the sample still begins at kBegin, as it does after makeSound.
    uint32_t storedPoint(LoopPoint point, unsigned char sound = kSound) const
    {
        return readAddress(record(sound).*kFieldOf[point]) - kBegin;
    }

    // The user leaves `value` in a point's field (the toolkit holds it to the field's range).
    void typePoint(LoopPoint point, int value) { guitest::spinTo(loop()->getPointField(point), value); }

    // A click on one of the arrow buttons beside a point's field.
    void clickArrow(SoundLoopPanel::PointGroup_te group, wxButton* SoundLoopPanel::PointGroup::*button)
    {
        // The group index picks the row and the member pointer picks which of its four arrow
        // buttons is clicked.
        guitest::clickButton(loop()->m_pointGroups[group].*button);
    }

    void choosePlayMode(int mode) { guitest::chooseComboItem(loop()->getWaveSelectionBox(), mode); }

    void clickLoopPlay() { guitest::clickToggle(loop()->getPlayButton()); }

    // Counts every "start" the fake audio host has logged; the cases compare the count before and
    // after an action.
    std::size_t audioStarts() const { return std::count(audioHost->calls.begin(), audioHost->calls.end(), "start"); }

    // Runs `action` online and returns how many sound records reached the instrument.
    std::size_t soundsSentBy(const std::function<void()>& action)
    {
        // Counts only SoundParam messages, so other traffic an action causes does not add to the
        // result.
        return recordsSentBy(SimMsg::SoundParam, action);
    }
};

// ---- Layout ---------------------------------------------------------------------------

struct FontCase {
    // Suffix of both the instantiated test's name and the screenshot file's name.
    const char* name;
    // Written into the configuration file before the shell starts, so the window is built with
    // this font size.
    unsigned char pointSize;
    bool notebookKeepsItsSize;
};

class LoopEditorLayout : public LoopEditorTest, public ::testing::WithParamInterface<FontCase>
{
};

// The window's font size comes from the configuration file; with the larger font the rows
// need more height than the tab has, and the sub-notebook grows by what is missing.
TEST_P(LoopEditorLayout, PointGroupsStandInOrderUnclippedWithSixDigitsAndTheEditRowInView)
{
    // Must come before startShell, since the font is taken when the window is built.
    writeConfig({GetParam().pointSize});
    startShell();
    // 526336 words put the start at 526335, a six-digit value, so the width check below runs
    // against a real six-digit value.
    makeSound(kSound, 526336, {526335, 526336, 262143, 262144, 262143, 262144});
    guitest::pump(50);
    SoundLoopPanelImpl* page = loop();
    // Every cell's rectangle is measured against this panel's client area, so each cell must lie
    // fully inside it.
    const wxSize room = page->m_panel811->GetClientSize();

    // Starts above and left of any real position, so the first group passes the order check.
    wxPoint previous(-1, -1);
    for (int index = 0; index < SoundLoopPanel::kPointGroups; ++index) {
        SCOPED_TRACE(index);
        const SoundLoopPanel::PointGroup& group = page->m_pointGroups[index];
        const wxWindow* cells[] = {group.label, group.spin, group.backward10, group.backward1, group.forward1,
                                   group.forward10};
        for (const wxWindow* cell : cells) {
            const wxRect rect = cell->GetRect();
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
            EXPECT_LE(rect.GetRight(), room.x - 1) << "clipped on the right";
            EXPECT_LE(rect.GetBottom(), room.y - 1) << "clipped below";
        }
        // Left to right, then top to bottom: start, sustain and release loop starts, then
        // the ends in the same order.
        const wxPoint at = group.label->GetPosition();
        // Labels within 5 pixels in height count as the same row, where x must grow; otherwise the
        // label must sit more than 5 pixels lower.
        EXPECT_TRUE(at.y > previous.y + 5 || (std::abs(at.y - previous.y) <= 5 && at.x > previous.x));
        previous = at;
        // The width a field needs for six digits plus its own frame and arrows, as the toolkit
        // computes it for this font.
        const int sixDigits = group.spin->GetSizeFromTextSize(group.spin->GetTextExtent("888888").x).x;
        EXPECT_GE(group.spin->GetSize().x, sixDigits);
        EXPECT_EQ(group.backward10->GetLabel(), "<<");
        EXPECT_EQ(group.forward10->GetLabel(), ">>");
    }
    EXPECT_EQ(page->m_pointGroups[SoundLoopPanel::GROUP_START].label->GetLabel(), " Start Address");
    EXPECT_EQ(page->m_pointGroups[SoundLoopPanel::GROUP_SUSTAIN_END].label->GetLabel(), "   Sustain Loop End");
    // The start field really shows the six-digit value that the width check was made for.
    EXPECT_EQ(page->getPointField(POINT_START)->GetValue(), 526335);

    // The page's three panels inside the tab, the sub-notebook at its own size.
    for (const wxWindow* part : {static_cast<wxWindow*>(page->m_wavedisp_panel), static_cast<wxWindow*>(page->m_panel811),
                                 static_cast<wxWindow*>(page->m_panel155)})
        EXPECT_LE(part->GetRect().GetBottom(), page->GetClientSize().y - 1);
    EXPECT_GE(page->GetSize().y, SoundLoopPanel::kPageHeight);
    const wxSize notebook = soundPage()->getSubNotebook()->GetSize();
    EXPECT_GE(notebook.x, 1072);
    // As high as its pages need, not the height it was made with: the keyboard below
    // stays inside the main window.
    EXPECT_GE(notebook.y, soundPage()->getSubNotebook()->CalcSizeFromPage(page->GetEffectiveMinSize()).y);
    EXPECT_GE(page->getWaveView()->GetSize().y, 185);
    // The view is as wide as what it draws: no undrawn strip beside the waveform.
    EXPECT_EQ(page->getWaveView()->GetSize().x, int(page->getWaveView()->getVirtualWidth()));

    const wxRect edit = soundPage()->getEditCombo()->GetScreenRect();
    // The main window's client area in screen coordinates, to compare with the edit combo's screen
    // rectangle.
    const wxRect window(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    EXPECT_TRUE(window.Contains(edit)) << "the \"Edit:\" row stays in view";

    // The loop-play toggle starts hidden on a freshly made sound.
    EXPECT_FALSE(page->getPlayButton()->IsShown());
    EXPECT_FALSE(guitest::screenshot(frame.get(), std::string("loop_editor_") + GetParam().name).empty());
}

// The third argument names each instance after FontCase::name, e.g.
// Fonts/LoopEditorLayout.…/twelve_points.
INSTANTIATE_TEST_SUITE_P(Fonts, LoopEditorLayout,
                         ::testing::Values(FontCase{"default", 8, true}, FontCase{"twelve_points", 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopEditorTest, EveryContextMenuReachesTheSoundPagesCommands)
{
    startShell();
    SoundLoopPanelImpl* page = loop();
    // Each of the four context menus must carry all 17 items and reach the same delete command;
    // makeSound refills the sound on every pass because the previous delete emptied it.
    for (wxMenu* menu : {page->getWaveViewMenu(), page->getPointsMenu(), page->getSettingsMenu(), page->getPageMenu()}) {
        makeSound(kSound, kWords, kFixture);
        ASSERT_EQ(menu->GetMenuItemCount(), 17u);
        const int deleteId = SoundCommandMenu::itemIds(*menu)[SoundCommandMenu::DELETE_SOUND];
        guitest::chooseMenuItem(page, deleteId);
        EXPECT_EQ(record().sample_status, 0) << "\"Delete sample data\" emptied the sound";
    }
}

// ---- Switching sounds -----------------------------------------------------------------

TEST_F(LoopEditorTest, ASwitchGivesThePointFieldsTheSoundsRanges)
{
    startShell();
    // Expected start maximum, end minimum and maximum, and the values the fields show, for one
    // sound.
    struct Case {
        const char* name;
        uint32_t words;
        LoopPointValues points;
        unsigned char status;
        int startMax, endMin, endMax;
        LoopPointValues shown;
    } cases[] = {
        {"fixture", kWords, kFixture, kUsed, 3999, 1, 4000, kFixture},
        // The start point runs to the last word, so the end point stays in the sample.
        {"start at the sample size", kWords, {4000, 4000, 100, 1000, 100, 2000}, kUsed, 3999, 4000, 4000,
         {3999, 4000, 100, 1000, 100, 2000}},
        // The end point's range 1..0 shows 1, what the point reads.
        {"empty sound", 0, {0, 0, 0, 0, 0, 0}, 0, 0, 1, 1, {0, 1, 0, 1, 0, 1}},
    };
    // Fixture case traced: the start maximum is words − 1 = 3999 and the end maximum is words =
    // 4000; for the empty sound the end range collapses to 1..1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSound(kSound, c.words, c.points, c.status);
        wxSpinCtrl* start = loop()->getPointField(POINT_START);
        wxSpinCtrl* end = loop()->getPointField(POINT_END);
        EXPECT_EQ(start->GetMin(), 0);
        EXPECT_EQ(start->GetMax(), c.startMax);
        EXPECT_EQ(end->GetMin(), c.endMin);
        EXPECT_EQ(end->GetMax(), c.endMax);
        // The loop start fields keep the range 0..262144 whatever the sample length, the same for
        // the 4000-word and the empty sound.
        for (LoopPoint point : {POINT_SUSTAIN_START, POINT_RELEASE_START}) {
            EXPECT_EQ(loop()->getPointField(point)->GetMin(), 0);
            EXPECT_EQ(loop()->getPointField(point)->GetMax(), 262144);
        }
        // A loop end's minimum is one above its shown start, e.g. the fixture's sustain start 100
        // gives a minimum of 101.
        EXPECT_EQ(loop()->getPointField(POINT_SUSTAIN_END)->GetMin(), c.shown[POINT_SUSTAIN_START] + 1);
        EXPECT_EQ(loop()->getPointField(POINT_RELEASE_END)->GetMin(), c.shown[POINT_RELEASE_START] + 1);
        for (int point = 0; point < kLoopPoints; ++point)
            EXPECT_EQ(loop()->getPointField(LoopPoint(point))->GetValue(), c.shown[point]) << point;
        // The sample-size text is the word count in plain decimal.
        EXPECT_EQ(loop()->m_sampleSize->GetValue(), wxString::Format("%u", c.words));
    }
}

TEST_F(LoopEditorTest, ASwitchAndBackKeepsZoomHighlightAndPlayMode)
{
    startShell();
    // A second used sound to switch away to.
    makeSound(5, kWords, kFixture);
    makeSound(kSound, kWords, kFixture);
    choosePlayMode(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    loop()->getWaveView()->zoomIn();
    loop()->getWaveView()->zoomIn();
    // Captured after two zoom-ins, so the check shows a changed zoom surviving rather than the
    // default.
    const float zoom = loop()->getWaveView()->getZoomFactor();

    panel()->activateSoundOnGui(5);
    panel()->activateSoundOnGui(kSound);
    EXPECT_EQ(loop()->getWaveView()->getZoomFactor(), zoom);
    EXPECT_EQ(loop()->getWaveView()->getHighlightType(), WaveDisp::HIGHLIGHT_SUSTAIN_LOOP);
    EXPECT_EQ(loop()->getWaveSelection(), SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
}

// Setting ranges and values from the program raises no edit: a switch to a shorter sound
// clamps fields without a single spin event.
TEST_F(LoopEditorTest, RefreshingThePointFieldsRaisesNoEdit)
{
    startShell();
    makeSound(5, kWords, kFixture);
    // Counts spin events from all six fields; Skip lets the panel's own handlers still run.
    int events = 0;
    for (int point = 0; point < kLoopPoints; ++point)
        loop()->getPointField(LoopPoint(point))->Bind(wxEVT_SPINCTRL, [&events](wxSpinEvent& event) {
            ++events;
            event.Skip();
        });
    // A 500-word sound after a 4000-word one: the old end of 3000 is out of the new range, so the
    // fields are clamped by program code.
    makeSound(kSound, 500, {10, 400, 20, 30, 40, 50});
    // Two further full refreshes must raise no event either.
    panel()->updateGUI();
    loop()->updateWaveView();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(loop()->getPointField(POINT_END)->GetValue(), 400);
}

// ---- The sound replaced from elsewhere ----------------------------------------------------

// Whatever replaces or cuts the current sound's sample, the point fields take the new
// sample's ranges as a switch of sound gives them and show what the record holds; the next
// edit of one point then stores only what that edit does, inside the sample.
TEST_F(LoopEditorTest, AfterTheSoundIsReplacedAnEditStoresOnlyItsOwnChangeInsideTheSample)
{
    // The scripted dialogs answer file choosers with whatever is in paths when they open.
    ScriptedSampleDialogs dialogs;
    ShellOptions options;
    options.seams.sampleDialogs = &dialogs;
    startShell(options);
    // The receive cases need the simulated instrument linked.
    attachInstrument();

    // The sound that the files and the instrument hold: 1500 words, points in order.
    constexpr uint32_t kShort = 1500;
    const LoopPointValues shortPoints = {10, 1200, 100, 600, 200, 900};
    makeSound(kSound, kShort, shortPoints);
    // The file forms of the short sound, so loading them puts that 1500-word sample back.
    const std::string soundFile = (folder / "short.p2s").string();
    writeFileBytes(soundFile, SoundFile::encode(image(), kSound));
    const std::string dataFile = (folder / "short.p2k").string();
    ASSERT_TRUE(image().save(dataFile.c_str()));
    SimMemory& memory = instrument.memory();
    memory.loadSample(kSound, std::vector<uint16_t>(kShort, 1000), 0xFF);
    // The instrument's points are set relative to its own begin address, so a received record
    // carries the same offsets as shortPoints.
    const uint32_t simBegin = SimMemory::address(memory.sound(kSound), SimMemory::kBeginAddr);
    const size_t simFields[kLoopPoints] = {SimMemory::kStartPoint,        SimMemory::kEndPoint,
                                           SimMemory::kSustainLoopStart,  SimMemory::kSustainLoopEnd,
                                           SimMemory::kReleaseLoopStart,  SimMemory::kReleaseLoopEnd};
    for (int point = 0; point < kLoopPoints; ++point)
        SimMemory::setAddress(memory.sound(kSound), simFields[point], simBegin + uint32_t(shortPoints[point]));

    struct Case {
        const char* name;
        std::function<void()> replace;
        // The wave generator export is unordered, so for it only the in-range checks apply.
        bool ordered; // the points arrive in the order the edits keep
    } cases[] = {
        {"purge", [this] { chooseCommand(SoundCommandMenu::PURGE); }, true},
        {"wave generator export",
         [this] {
             // Registered before the command, because the generator dialog is modal and the click
             // must run while it is open.
             whenModal([this] { guitest::clickButton(panel()->getWaveGen()->getExportButton()); });
             chooseCommand(SoundCommandMenu::WAVE_GENERATOR);
         },
         false},
        {"sound file load",
         [&] {
             dialogs.paths = {soundFile};
             chooseCommand(SoundCommandMenu::LOAD);
         },
         true},
        {"data file load", [&] { ASSERT_TRUE(panel()->load(dataFile.c_str())); }, true},
        {"sound received",
         [this] {
             chooseCommand(SoundCommandMenu::GET_SOUND);
             ASSERT_TRUE(runUntilTransferEnds());
         },
         true},
        {"sound record received",
         [this] {
             chooseCommand(SoundCommandMenu::GET_SOUND_PARAM);
             ASSERT_TRUE(runUntilTransferEnds());
         },
         true},
        // Mended: every record in ("Get Parameter") and the whole image in refresh the
        // fields too, not only one sound record in.
        {"every record received",
         [this] {
             sendMenuCommand(ID_GET_PARAMETER);
             ASSERT_TRUE(runUntilTransferEnds());
         },
         true},
        {"whole image received",
         [this] {
             sendMenuCommand(ID_TX2PC);
             ASSERT_TRUE(runUntilTransferEnds());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields with the ranges of a long sample whose points lie far beyond the new one.
        makeSound(kSound, 8000, {5000, 7000, 5100, 6000, 5200, 6500});
        c.replace();
        const LoopPointValues stored = pointsInImage();
        const int32_t words = int32_t(image().getSampleWords(kSound));
        // The new sample must be shorter than the old points, or the case would not test anything.
        ASSERT_LT(words, 5000);
        EXPECT_EQ(pointsShown(), stored);
        // Kept to restore the replaced record before the switch-away check.
        const SoundRecord replaced = record();

        // One edit, sustain start plus one, made through the field as a user would.
        typePoint(POINT_SUSTAIN_START, stored[POINT_SUSTAIN_START] + 1);
        const LoopPointValues edited = pointsInImage();
        for (int32_t point : edited) {
            EXPECT_GE(point, 0);
            EXPECT_LE(point, words);
        }
        if (c.ordered) {
            // For ordered points the edit may move only the sustain start, by exactly one.
            LoopPointValues expected = stored;
            ++expected[POINT_SUSTAIN_START];
            EXPECT_EQ(edited, expected);
        }
        // The same edit after a switch away and back.
        record() = replaced;
        image().updateParamBytesFromStruct();
        panel()->activateSoundOnGui(kSound + 1);
        panel()->activateSoundOnGui(kSound);
        typePoint(POINT_SUSTAIN_START, stored[POINT_SUSTAIN_START] + 1);
        EXPECT_EQ(pointsInImage(), edited);
    }
}

// ---- Point edits ----------------------------------------------------------------------

TEST_F(LoopEditorTest, APointEditWritesAllSixPointsAndTheirNibblePairs)
{
    startShell();
    makeSound(kSound, kWords, kFixture);
    // The new end of 800 falls below both loop ends, 1000 and 2000.
    typePoint(POINT_END, 800);

    // Traced: the end becomes 800, the sustain end is pulled to 798 and the release end to 799;
    // start and both loop starts stay as they were.
    const LoopPointValues expected = {0, 800, 100, 798, 100, 799};
    for (int point = 0; point < kLoopPoints; ++point)
        EXPECT_EQ(storedPoint(LoopPoint(point)), uint32_t(expected[point])) << point;
    const SoundRecord& r = record();
    // Each record byte from 23 to 40 must reappear in the byte image as its nibble pair, at
    // indices 2·byte and 2·byte+1.
    for (std::size_t byte = 23; byte <= 40; ++byte) {
        unsigned char pair[2];
        NibblePair::encode(r[byte], pair);
        EXPECT_EQ(image().m_soundparam_au8[kSound][2 * byte], pair[0]) << byte;
        EXPECT_EQ(image().m_soundparam_au8[kSound][2 * byte + 1], pair[1]) << byte;
    }
    EXPECT_EQ(loop()->getPointField(POINT_SUSTAIN_END)->GetValue(), 798);
    // The sustain end's maximum follows the new end point.
    EXPECT_EQ(loop()->getPointField(POINT_SUSTAIN_END)->GetMax(), 800) << "held at the end point";
}

TEST_F(LoopEditorTest, StartTypedAsTheSampleSizeKeepsTheEndInsideTheSample)
{
    startShell();
    makeSound(kSound, kWords, kFixture);
    // The field's maximum is 3999, so typing 4000 leaves 3999 while the end stays at 4000, the
    // finish address.
    typePoint(POINT_START, 4000);
    EXPECT_EQ(storedPoint(POINT_START), 3999u);
    EXPECT_EQ(storedPoint(POINT_END), 4000u);
    EXPECT_EQ(readAddress(record().end_point), readAddress(record().finish_addr));
}

TEST_F(LoopEditorTest, WithTheWriteBackOffAnEditChangesNothingStored)
{
    startShell();
    makeSound(kSound, kWords, kFixture);
    // All kSize raw bytes of the record, to prove not one changes.
    const std::vector<unsigned char> before(record().bytes(), record().bytes() + SoundRecord::kSize);
    soundPage()->setUpdateLoopParamsActive(false);
    typePoint(POINT_SUSTAIN_START, 1000);
    EXPECT_EQ(std::vector<unsigned char>(record().bytes(), record().bytes() + SoundRecord::kSize), before);
    // Typing 1000 meets the sustain end of 1000, so the field shows 999 even with nothing written.
    EXPECT_EQ(loop()->getPointField(POINT_SUSTAIN_START)->GetValue(), 999) << "kept below its end all the same";
}

// ---- Loop switches, sliders, rate -------------------------------------------------------

TEST_F(LoopEditorTest, TheLoopSwitchesShowTheStatusBits)
{
    startShell();
    // For each status byte, each box's tick and whether Sustain Loop and Back/Forward are enabled;
    // bit 0x01 is Sustain, 0x02 Release, 0x04 Back/Forward and 0x08 Reverse.
    struct Case {
        unsigned char bits;
        bool sustain, sustainEnabled, backForward, backForwardEnabled, release, reverse;
    } cases[] = {
        {0x00, false, true, false, true, false, false},
        {0x01, true, true, false, false, false, false},
        {0x04, false, false, true, true, false, false},
        {0x05, false, false, true, false, false, false}, // both: Back/Forward wins, both disabled
        {0x0A, false, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bits));
        makeSound(kSound, kWords, kFixture, kUsed | c.bits);
        EXPECT_EQ(loop()->m_sustainLoop->GetValue(), c.sustain);
        EXPECT_EQ(loop()->m_sustainLoop->IsEnabled(), c.sustainEnabled);
        EXPECT_EQ(loop()->m_backForward->GetValue(), c.backForward);
        EXPECT_EQ(loop()->m_backForward->IsEnabled(), c.backForwardEnabled);
        EXPECT_EQ(loop()->m_releaseLoop->GetValue(), c.release);
        EXPECT_EQ(loop()->m_reverse->GetValue(), c.reverse);
    }
}

TEST_F(LoopEditorTest, AClickWritesTheFourSwitchesAndLeavesTheOtherBits)
{
    startShell();
    struct Case {
        const char* name;
        unsigned char bits;
        wxCheckBox* SoundLoopPanel::*box;
        unsigned char after;
    } cases[] = {
        // With both bits set, a click on Release Loop writes the unticked Sustain Loop box.
        {"release loop on a record with both", 0x05, &SoundLoopPanel::m_releaseLoop, 0x06},
        {"back/forward clears the sustain loop in the same write", 0x01, &SoundLoopPanel::m_backForward, 0x04},
        {"sustain loop clears back/forward", 0x02, &SoundLoopPanel::m_sustainLoop, 0x03},
        {"reverse", 0x00, &SoundLoopPanel::m_reverse, 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSound(kSound, kWords, kFixture, kUsed | c.bits);
        // A click writes the state of all four boxes at once, which is how the unticked Sustain
        // box clears 0x01 in the first case.
        guitest::clickCheckBox(loop()->*c.box);
        EXPECT_EQ(record().sample_status, kUsed | c.after);
        // The low four bits of the new status appear at the first index of the status byte's pair,
        // 2·44.
        EXPECT_EQ(image().m_soundparam_au8[kSound][2 * 44], (kUsed | c.after) & 0x0F);
    }
    // After the first case's write: Back/Forward enabled again, Sustain Loop still disabled.
    makeSound(kSound, kWords, kFixture, kUsed | 0x05);
    guitest::clickCheckBox(loop()->m_releaseLoop);
    EXPECT_TRUE(loop()->m_backForward->IsEnabled());
    EXPECT_FALSE(loop()->m_sustainLoop->IsEnabled());
}

TEST_F(LoopEditorTest, VelocityStartAndTuneMapToTheirBytes)
{
    startShell();
    makeSound(kSound, kWords, kFixture);
    // The byte is the slider value plus 128: 128 ↔ 0, 255 ↔ 127, 1 ↔ −127; a stored 0 would be
    // −128 but shows −127, the slider's floor.
    struct Shown {
        unsigned char stored;
        int slider;
    } shown[] = {{128, 0}, {255, 127}, {1, -127}, {0, -128}};
    for (const Shown& s : shown) {
        record().velocity_start_point = s.stored;
        loop()->updateGUI();
        EXPECT_EQ(loop()->m_velocityStart->GetValue(), std::max(s.slider, -127)) << int(s.stored);
    }
    struct Stored {
        int slider;
        unsigned char stored;
    } stored[] = {{-127, 1}, {0, 128}, {127, 255}};
    for (const Stored& s : stored) {
        guitest::moveSlider(loop()->m_velocityStart, s.slider);
        EXPECT_EQ(record().velocity_start_point, s.stored) << s.slider;
    }
    // Either slider writes both bytes.
    record().tune_table = 9;
    record().velocity_start_point = 7;
    loop()->m_tune->SetValue(5);
    guitest::moveSlider(loop()->m_velocityStart, 10);
    EXPECT_EQ(record().tune_table, 5);
    EXPECT_EQ(record().velocity_start_point, 138);
    guitest::moveSlider(loop()->m_tune, 22);
    EXPECT_EQ(record().tune_table, 22);
    EXPECT_EQ(record().velocity_start_point, 138);
}

TEST_F(LoopEditorTest, SampleRateText)
{
    startShell();
    makeSound(kSound, kWords, kFixture);
    // Rate codes and their texts; code 2 has no rate and shows "invalid".
    const std::pair<unsigned char, const char*> rates[] = {
        {0xFF, "15.625kHz"}, {1, "41.667kHz"}, {0, "31.250kHz"}, {2, "invalid"}};
    for (const auto& [code, text] : rates) {
        record().sample_rate = code;
        loop()->updateGUI();
        EXPECT_EQ(loop()->m_sampleRate->GetValue(), text);
    }
}

// ---- Preview --------------------------------------------------------------------------

TEST_F(LoopEditorTest, ALoopedPreviewRestartsOnPointAndSwitchChangesAndStopsOnAPlayModeChange)
{
    startShell();
    // Sustain loop on and sustain-loop play mode, so the preview loops the sustain loop.
    makeSound(kSound, kWords, kFixture, kUsed | SoundRecord::kSustainLoopOn);
    choosePlayMode(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    clickLoopPlay();
    ASSERT_TRUE(soundPage()->getAsyncPlayActiveFlag());

    std::size_t starts = audioStarts();
    typePoint(POINT_SUSTAIN_END, 900);
    EXPECT_EQ(audioStarts(), ++starts) << "a point change";
    // The same value a second time is no change, so no restart.
    typePoint(POINT_SUSTAIN_END, 900);
    EXPECT_EQ(audioStarts(), starts) << "no change, no restart";
    guitest::clickCheckBox(loop()->m_reverse);
    EXPECT_EQ(audioStarts(), ++starts) << "a switch";
    // A slider move leaves a running preview alone.
    guitest::moveSlider(loop()->m_tune, 3);
    EXPECT_EQ(audioStarts(), starts) << "a slider";

    // Changing the play mode stops the preview and unticks the toggle without starting any new
    // audio.
    choosePlayMode(SoundLoopPanelImpl::WAVE_SELECTION_RELEASE_LOOP);
    EXPECT_FALSE(soundPage()->getAsyncPlayActiveFlag());
    EXPECT_FALSE(loop()->getPlayButton()->GetValue());
    EXPECT_EQ(audioStarts(), starts);
    typePoint(POINT_SUSTAIN_END, 950);
    EXPECT_EQ(audioStarts(), starts) << "nothing playing, nothing started";
}

// ---- Arrow buttons ----------------------------------------------------------------------

// Peaks at 12, 36, 60; troughs at 0, 24, 48.
std::vector<unsigned short> triangle()
{
    std::vector<unsigned short> words(72);
    for (int i = 0; i < 72; ++i) {
        // t climbs 0..12 and falls back over each 24 words, so the words run from 1500 up to 1500
        // + 80·12 = 2460.
        const int t = i % 24 <= 12 ? i % 24 : 24 - i % 24;
        words[i] = static_cast<unsigned short>(1500 + 80 * t);
    }
    return words;
}

// Crossings at 1, 7, 12, 15, 17, 18 and 19; of those only 12 has the waveform class of 2.
const std::vector<unsigned short> kTwentyWords = {2048, 2100, 2200, 2300, 2200, 2100, 2050, 2010, 1900, 1800,
                                                  1900, 2000, 2100, 2200, 2100, 2000, 1900, 2048, 2048, 2048};

TEST_F(LoopEditorTest, ABackAndForthReleaseLoopEndMovesToTheNextTurningPoint)
{
    startShell();
    // Back-and-forth on, release loop end at 10; one forward click must land on 36, the second
    // peak, not on the nearer peak at 12.
    makeSound(kSound, triangle(), {0, 70, 1, 2, 1, 10}, kUsed | SoundRecord::kBackAndForth);
    clickArrow(SoundLoopPanel::GROUP_RELEASE_END, &SoundLoopPanel::PointGroup::forward1);

    EXPECT_EQ(readAddress(record().release_loop_end), kBegin + 36);
    // The release end's record bytes 35 to 37 must be mirrored into the byte image after the
    // arrow's write.
    for (std::size_t byte = 35; byte <= 37; ++byte) {
        unsigned char pair[2];
        NibblePair::encode(record()[byte], pair);
        EXPECT_EQ(image().m_soundparam_au8[kSound][2 * byte], pair[0]) << byte;
        EXPECT_EQ(image().m_soundparam_au8[kSound][2 * byte + 1], pair[1]) << byte;
    }
    EXPECT_EQ(loop()->getPointField(POINT_RELEASE_END)->GetValue(), 36);
}

TEST_F(LoopEditorTest, TheOptionsMenuSwitchesIntelligentLoopPoints)
{
    startShell();
    struct Case {
        // With the search on both directions land on 11; with it off forward goes 5 → 6 and
        // backward goes 16 → 14.
        bool intelligent;
        wxButton* SoundLoopPanel::PointGroup::*arrow;
        int32_t from, lands;
    } cases[] = {
        {true, &SoundLoopPanel::PointGroup::forward1, 5, 11},
        {true, &SoundLoopPanel::PointGroup::backward1, 16, 11},
        {false, &SoundLoopPanel::PointGroup::forward1, 5, 6},
        {false, &SoundLoopPanel::PointGroup::backward1, 16, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.intelligent ? "on " : "off ") << c.from);
        // The menu command flips the setting, so it is sent only when the check mark differs from
        // what the case wants.
        if (menus()->IsChecked(ID_INTELLIGENT_LOOP_POINTS) != c.intelligent)
            sendMenuCommand(ID_INTELLIGENT_LOOP_POINTS);
        ASSERT_EQ(soundPage()->getIntelligentLoopPoints(), c.intelligent);
        makeSound(kSound, kTwentyWords, {0, 19, 2, c.from, 1, 18});
        clickArrow(SoundLoopPanel::GROUP_SUSTAIN_END, c.arrow);
        EXPECT_EQ(storedPoint(POINT_SUSTAIN_END), uint32_t(c.lands));
        EXPECT_EQ(loop()->getPointField(POINT_SUSTAIN_END)->GetValue(), c.lands);
    }
}

// The jumps of "<<" and ">>" are 2000 words; the field's range holds ">>".
TEST_F(LoopEditorTest, TheJumpsAre2000Words)
{
    startShell();
    const std::vector<unsigned short> loud(6000, 2100);
    makeSound(kSound, loud, {2500, 5000, 3000, 3500, 3000, 4000});
    // Traced: 2500 − 2000 = 500, from which the point then moves back to word 1.
    clickArrow(SoundLoopPanel::GROUP_START, &SoundLoopPanel::PointGroup::backward10);
    EXPECT_EQ(storedPoint(POINT_START), 1u) << "500, then back to the first word a search may end on";
    clickArrow(SoundLoopPanel::GROUP_END, &SoundLoopPanel::PointGroup::forward10);
    EXPECT_EQ(storedPoint(POINT_END), 6000u) << "held at the sample size";
}

// ---- Online ---------------------------------------------------------------------------

TEST_F(LoopEditorTest, OnlineEveryAcceptedEditSendsTheSoundOnce)
{
    startShell();
    attachInstrument();
    makeSound(kSound, kWords, kFixture);
    // With online update on, each write that is accepted sends the sound to the instrument.
    panel()->setOnlineUpdateActive(true);
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool writeBack;
        std::size_t sends;
    } cases[] = {
        {"a point", [this] { typePoint(POINT_RELEASE_END, 2500); }, true, 1},
        {"a point to its remembered value", [this] { typePoint(POINT_RELEASE_END, 2500); }, true, 0},
        {"a point with the write-back off", [this] { typePoint(POINT_RELEASE_END, 2200); }, false, 0},
        {"a switch", [this] { guitest::clickCheckBox(loop()->m_releaseLoop); }, true, 1},
        {"a slider", [this] { guitest::moveSlider(loop()->m_tune, 4); }, true, 1},
        {"an arrow that moves the point",
         [this] { clickArrow(SoundLoopPanel::GROUP_SUSTAIN_START, &SoundLoopPanel::PointGroup::forward1); }, true, 1},
        {"an arrow that leaves the point where it is",
         [this] { clickArrow(SoundLoopPanel::GROUP_START, &SoundLoopPanel::PointGroup::backward1); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Write-back is set per case and turned on again afterwards, so only the third case runs
        // with it off.
        soundPage()->setUpdateLoopParamsActive(c.writeBack);
        EXPECT_EQ(soundsSentBy(c.edit), c.sends);
        soundPage()->setUpdateLoopParamsActive(true);
    }
    // Byte 47 of the instrument's sound record holds the tune of 4 written by the slider case.
    EXPECT_EQ(instrument.memory().sound(kSound)[47], 4) << "the instrument holds the new tune";
    EXPECT_EQ(storedPoint(POINT_START), 0u) << "the last press left its point where it was";

    // Offline, the edit is still stored in the record but nothing is sent.
    panel()->setOnlineUpdateActive(false);
    EXPECT_EQ(soundsSentBy([this] { typePoint(POINT_RELEASE_END, 2600); }), 0u) << "offline";
    EXPECT_EQ(storedPoint(POINT_RELEASE_END), 2600u);
}

} // namespace
