// The MIDI keyboard window: its preset buttons and keyboard follow the current preset, the
// wheel sends controller 1, nothing leaves during a transfer, and with MIDI unavailable
// the user hears of it once per series of attempts.
#include "test_preset_fixture.h"

#include "app/cfgdlg.h"
#include "app/wxerrornotifier.h"
#include "core/midi/midi.h"
#include "preset/midikeyboarddlg.h"
#include "support/keypress.h"
#include "support/messageboxcloser.h"

#include <cstring>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

using Message = LoopbackMidiBackend::Message;

// Index into the bytes readConfig returns; the close-box test expects 0 here once the window was
// hidden before the main window closed.
constexpr std::size_t kKeyboardShownByte = 11; // after the font size, MIDI block and audio device
// Where a click lands on the wheel's groove, which GTK draws right of the value's digits:
// this far left of the wheel's right edge and a few pixels below the groove's top end.
constexpr int kWheelClickFromRight = 15;
// Measured from the wheel's screen top, so the click lands in the upper part of a wheel whose
// maximum is at its top, which is why the real-input test expects at least 110.
constexpr int kWheelClickFromTop = 20;

// Adds helpers over PresetTest for the MIDI keyboard dialog, which the panel owns and which exists
// while still hidden.
class MidiKeyboardTest : public PresetTest
{
protected:
    MIDIKeyboardDlg* window() const { return panel()->getMIDIKeyboard(); }

    void showWindow()
    {
        window()->Show();
        // Lets the show and its layout be processed before any click, key or screenshot reaches
        // the window.
        guitest::pump(50);
    }

    // Thumb-track is the event a drag sends; the tests pass thumb-release or changed to end a
    // drag.
    void moveWheel(int value, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
    {
        guitest::moveSlider(window()->getModWheel(), value, type);
    }
};

// Moves the display's real pointer: runs alone, so no other test's window is in its way.
class MidiKeyboardRealInput : public MidiKeyboardTest
{
};

// The window's twelve preset buttons and its keyboard follow the page even while hidden, and the
// window's buttons in turn set the controller's current preset.
TEST_F(MidiKeyboardTest, APresetChosenOnThePageShowsInTheWindowEvenWhileHidden)
{
    start();
    EXPECT_FALSE(window()->IsShown());
    EXPECT_EQ(window()->getKeys()->getPreset(), 0);
    guitest::clickToggle(page()->m_presetButton[6]);
    // Exactly one button, the seventh, may be pressed; the index is printed on failure.
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_EQ(window()->getPresetButton(i)->GetValue(), i == 6) << i;
    EXPECT_EQ(window()->getKeys()->getPreset(), 6);
    EXPECT_EQ(controller()->getKeyboard()->getPreset(), 6);

    showWindow();
    guitest::clickToggle(window()->getPresetButton(2));
    EXPECT_EQ(controller()->getCurrentPreset(), 2);
    EXPECT_EQ(window()->getKeys()->getPreset(), 2);
    EXPECT_TRUE(page()->m_presetButton[2]->GetValue());
    // A second click on the pressed button keeps it pressed, so one preset is always shown as
    // chosen.
    guitest::clickToggle(window()->getPresetButton(2)); // the pressed one stays pressed
    EXPECT_TRUE(window()->getPresetButton(2)->GetValue());
}

TEST_F(MidiKeyboardTest, TheWindowHasItsSizeAWheelAndAKeyboardBesideIt)
{
    start();
    EXPECT_EQ(window()->GetSize(), wxSize(1024, 240));
    EXPECT_EQ(window()->getModWheel()->GetId(), MIDIKeyboardDlg::kWheelId);
    EXPECT_EQ(window()->getModWheel()->GetMax(), 127);
    // 934 of the window's 1024 pixels go to the keys, the rest to the wheel beside them.
    EXPECT_EQ(window()->getKeys()->GetSize(), wxSize(934, 150));
    EXPECT_TRUE(window()->HasFlag(wxCLIP_CHILDREN));
    showWindow();
    EXPECT_FALSE(guitest::screenshot(window(), "midi_keyboard_window").empty());
}

// The wheel's maximum is at its top, as on a keyboard's modulation wheel: a real click
// near the top moves it there and sends nearly 127.
TEST_F(MidiKeyboardRealInput, AClickNearTheTopOfTheWheelGivesNearlyItsMaximum)
{
    start();
    showWindow();
    window()->Raise();
    wxSlider* wheel = window()->getModWheel();
    // Screen coordinates are only meaningful once the wheel is mapped, so the test waits for that
    // before reading its rectangle.
    ASSERT_TRUE(guitest::pumpUntil([wheel] { return wheel->IsShownOnScreen(); }));
    guitest::pump(200);
    // Discards what the start and showing sent, so the check below sees only the click's messages.
    wire->takeSentMessages();
    const wxRect onScreen = wheel->GetScreenRect();
    wxUIActionSimulator user;
    user.MouseMove(onScreen.GetRight() - kWheelClickFromRight, onScreen.y + kWheelClickFromTop);
    // Lets the pointer move be handled before the press, so the click lands where the pointer now
    // is.
    guitest::pump(50);
    user.MouseClick();
    EXPECT_TRUE(guitest::pumpUntil([wheel] { return wheel->GetValue() != 0; }));
    EXPECT_GE(wheel->GetValue(), 110);
    const auto sent = wire->takeSentMessages();
    ASSERT_FALSE(sent.empty());
    // Control change on channel 1 in MIDI: status 0xB0 plus the channel less one.
    EXPECT_EQ(sent.back()[0], 0xB0);
    EXPECT_EQ(sent.back()[1], 1);
    // The value sent is the one the wheel now holds, whatever exact step the click reached.
    EXPECT_EQ(sent.back()[2], wheel->GetValue());
}

// With channel 3 the status is 0xB0 + 2 = 0xB2; three track events give two messages each (six),
// and release and changed add two each, ten in all, the last six carrying 127.
TEST_F(MidiKeyboardTest, TheWheelSendsController1TwicePerEventAndTheLastValueAgainAtTheEndOfADrag)
{
    start();
    panel()->getMIDI()->setChannel(3);
    // Closed first, so the first movement has to open the ports itself.
    panel()->getMIDI()->close();
    wire->takeSentMessages();
    for (int value : {10, 64, 127})
        moveWheel(value);
    moveWheel(127, wxEVT_SCROLL_THUMBRELEASE);
    moveWheel(127, wxEVT_SCROLL_CHANGED);
    const std::vector<Message> expected = {{0xB2, 1, 10},  {0xB2, 1, 10},  {0xB2, 1, 64},  {0xB2, 1, 64},
                                           {0xB2, 1, 127}, {0xB2, 1, 127}, {0xB2, 1, 127}, {0xB2, 1, 127},
                                           {0xB2, 1, 127}, {0xB2, 1, 127}};
    EXPECT_EQ(wire->takeSentMessages(), expected);
    EXPECT_TRUE(panel()->getMIDI()->isMIDIopen()) << "the first movement opened the ports";
    EXPECT_FALSE(panel()->getOnlineUpdateActive()) << "the wheel does not need Online";
}

TEST_F(MidiKeyboardTest, DuringATransferNeitherWheelNorKeysSendOrOpenThePorts)
{
    start();
    showWindow();
    panel()->getMIDI()->close();
    // Starting a transfer sets the keys' MIDI inhibit; neither wheel nor keys may send or reopen
    // the ports until it ends.
    panel()->transferStarted();
    EXPECT_TRUE(window()->getKeys()->getMIDIInhibit());
    moveWheel(40);
    guitest::clickKey(window()->getKeys(), 60);
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_FALSE(panel()->getMIDI()->isMIDIopen());

    panel()->transferEnded();
    // Ending the transfer does not replay the wheel's value of 40.
    EXPECT_TRUE(wire->takeSentMessages().empty()) << "nothing until the wheel moves again";
    guitest::clickKey(window()->getKeys(), 60);
    const auto sent = wire->takeSentMessages();
    // A click gives four messages; note on comes first and note off third, and only those two are
    // checked.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0][0], 0x90);
    EXPECT_EQ(sent[0][1], 60);
    // In MIDI a note on with velocity 0 counts as a note off, so the velocity must be at least 1.
    EXPECT_GE(sent[0][2], 1);
    EXPECT_EQ(sent[2][0], 0x80);
}

TEST_F(MidiKeyboardTest, TheArpSplitPointIsSetByAKeyOnThePage)
{
    start();
    showPresetsTab();
    // The Edit selector picks which preset field a key on the page sets.
    controller()->getEditSelector()->SetSelection(MyPresetParam::EDIT_ARP_SPLIT_POINT);
    guitest::clickKey(controller()->getKeyboard(), 48);
    EXPECT_EQ(record(0).arp_split_point, 48);
    EXPECT_EQ(record(0).split_point, 60);
    // Names follow key 60 being C3: 48 is four octaves of 12 and a C, giving C2; 73 = 6 × 12 + 1
    // gives C#4.
    EXPECT_EQ(page()->m_arpSplitPointText->GetValue(), "C2");
    EXPECT_TRUE(wire->takeSentMessages().empty()) << "the page's keyboard plays nothing";

    controller()->getEditSelector()->SetSelection(MyPresetParam::EDIT_MAP_SPLIT_POINT);
    guitest::clickKey(controller()->getKeyboard(), 73);
    EXPECT_EQ(record(0).split_point, 73);
    EXPECT_EQ(page()->m_splitPointText->GetValue(), "C#4");

    // Typed text can leave no entry selected: no field changes, the rest runs as ever.
    controller()->getEditSelector()->SetValue("something");
    // After typed text the selector can report no entry; a key click then changes no byte of the
    // record.
    controller()->getEditSelector()->SetSelection(wxNOT_FOUND);
    const PresetRecord before = record(0);
    guitest::clickKey(controller()->getKeyboard(), 50);
    EXPECT_EQ(0, std::memcmp(record(0).bytes(), before.bytes(), PresetRecord::kSize));
    // Even with no field to set, the click must release the mouse capture.
    EXPECT_FALSE(controller()->getKeyboard()->HasCapture());
}

TEST_F(MidiKeyboardTest, OnlineAKeyOnThePageSendsThePreset)
{
    startWithInstrument();
    showPresetsTab();
    // Online on, the first transfer runs to its end before the key is clicked.
    sendMenuCommand(ID_ONLINE);
    ASSERT_TRUE(runTransfers());
    guitest::clickKey(controller()->getKeyboard(), 67);
    ASSERT_TRUE(runTransfers());
    EXPECT_EQ(presetsSent(), 1u);
    // Byte 11 of preset 0 in the instrument's memory now holds the key's number 67, sent as the
    // one preset transfer.
    EXPECT_EQ(instrument.memory().preset(0)[11], 67);
}

TEST_F(MidiKeyboardTest, HiddenWithItsCloseBoxItStaysHiddenAtTheNextStart)
{
    start();
    showWindow();
    // Hides the window as its close box would; the window is not destroyed, so window() stays
    // valid.
    window()->Close();
    guitest::pump(20);
    EXPECT_FALSE(window()->IsShown());
    // Closing the main window writes the configuration, where the window's hidden state is stored
    // as 0 and read back at the next start.
    closeByCloseBox();
    EXPECT_EQ(readConfig().at(kKeyboardShownByte), 0);
    start();
    EXPECT_FALSE(window()->IsShown());
}

// ---- What the keyboards show -----------------------------------------------------------

// Sounds 1 and 2 in map 1, sound 9 in map 9 (the first map of the second half).
void placeSounds(Ziduz2000& image)
{
    // Sound index and the top key of its first map; keys up to a top key play that sound, so in
    // map 1 keys up to 55 show sound 1 and 56 to 70 show sound 2, and map 9's sound reaches 90.
    const struct {
        unsigned char sound;
        unsigned char top;
    } placed[] = {{0, 55}, {1, 70}, {8, 90}};
    for (const auto& p : placed) {
        // Each placed sound is marked as having a sample, with no transposition in its first map.
        image.m_sound_ast[p.sound].sample_status = SoundRecord::kHasSample;
        image.m_sound_ast[p.sound].transposeMap(0) = 0;
        image.m_sound_ast[p.sound].hiKeyMap(0) = p.top;
    }
}

const wxColour kRed(255, 0, 0);      // sound 1
const wxColour kYellow(255, 255, 0); // sound 2
const wxColour kBlue(0, 0, 255);     // sound 9
const wxColour kWhite(255, 255, 255);

TEST_F(MidiKeyboardTest, BothKeyboardsShowTheCurrentPresetsMaps)
{
    start();
    placeSounds(*image());
    // Index 6 is the seventh preset, the one the page button below chooses.
    record(6).keyboard_mode = 2; // preset 7: "Right only", map 9
    guitest::clickToggle(page()->m_presetButton[6]);
    // Both keyboards must agree: key 48 shows map 9's sound in both calls, and 91 is above its top
    // of 90, so it stays white.
    for (PresetKeyboard* keys : {window()->getKeys(), controller()->getKeyboard()}) {
        EXPECT_EQ(guitest::keyColour(keys, 48, false), kBlue);
        EXPECT_EQ(guitest::keyColour(keys, 48, true), kBlue);
        EXPECT_EQ(guitest::keyColour(keys, 91, false), kWhite);
    }
    guitest::clickToggle(page()->m_presetButton[0]); // preset 1: "Merge" of maps 1 and 9
    // Merge trace: 40 is at most 55 (sound 1, red), 60 falls in 56–70 (sound 2, yellow), 84 is in
    // map 9 up to 90 (sound 9, blue).
    EXPECT_EQ(guitest::keyColour(window()->getKeys(), 40, false), kRed);
    EXPECT_EQ(guitest::keyColour(window()->getKeys(), 60, false), kYellow);
    EXPECT_EQ(guitest::keyColour(window()->getKeys(), 84, false), kBlue);
}

// A refresh and a preset switch redraw the keyboards on the screen: a paint event reaches
// each keyboard the change concerns.
TEST_F(MidiKeyboardTest, ARefreshAndAPresetSwitchRepaintTheKeyboards)
{
    start();
    guitest::PaintCounter pageKeys(controller()->getKeyboard());
    guitest::PaintCounter windowKeys(window()->getKeys());
    showPresetsTab();
    showWindow();
    // Waits until each keyboard has painted once, so later counts come from the changes alone.
    ASSERT_TRUE(guitest::pumpUntil([&] { return pageKeys.count() > 0 && windowKeys.count() > 0; }))
        << "both keyboards are drawn once shown";
    // Lets late paints from the start drain before the counters are reset.
    guitest::pump(100);

    // A false expectation is only not waited for; no step checks that a keyboard stayed unpainted.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool pageRepainted;
        bool windowRepainted;
    };
    const Step steps[] = {
        {"the main window refreshed", [this] { panel()->updateGUI(); }, true, true},
        {"the preset page refreshed", [this] { controller()->updateGUI(); }, true, false},
        {"a preset chosen on the page", [this] { guitest::clickToggle(page()->m_presetButton[4]); }, true, true},
        {"a preset chosen in the window", [this] { guitest::clickToggle(window()->getPresetButton(7)); }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        pageKeys.reset();
        windowKeys.reset();
        // Counters are reset before the change, so a paint counted after it belongs to this step.
        step.change();
        if (step.pageRepainted) {
            EXPECT_TRUE(guitest::pumpUntil([&] { return pageKeys.count() > 0; })) << "the page's keyboard";
        }
        if (step.windowRepainted) {
            EXPECT_TRUE(guitest::pumpUntil([&] { return windowKeys.count() > 0; })) << "the window's keyboard";
        }
    }
}

TEST_F(MidiKeyboardTest, APresetWithoutAKeyboardModeLeavesThePreviousColours)
{
    start();
    placeSounds(*image());
    record(0).keyboard_mode = 4; // "Layer": map 1 below, map 9 above
    controller()->updateGUI();
    PresetKeyboard* keys = controller()->getKeyboard();
    EXPECT_EQ(guitest::keyColour(keys, 40, false), kRed);
    EXPECT_EQ(guitest::keyColour(keys, 40, true), kBlue);
    // Mode 9 names no keyboard mode, and the colours drawn for mode 4 must stay.
    record(0).keyboard_mode = 9;
    controller()->updateGUI();
    EXPECT_EQ(guitest::keyColour(keys, 40, false), kRed);
    EXPECT_EQ(guitest::keyColour(keys, 40, true), kBlue);
}

TEST_F(MidiKeyboardTest, ScreenshotsOfSplitModeOnThePageAndInTheWindow)
{
    start();
    placeSounds(*image());
    // Indices 9 and 10 are sounds 10 and 11, placed in their first maps up to keys 78 and 96.
    for (unsigned char sound : {9, 10}) {
        image()->m_sound_ast[sound].sample_status = SoundRecord::kHasSample;
        image()->m_sound_ast[sound].transposeMap(0) = 0;
        image()->m_sound_ast[sound].hiKeyMap(0) = sound == 9 ? 78 : 96;
    }
    showPresetsTab();
    guitest::chooseChoiceItem(page()->m_kybModeChoice, 1); // "Split"
    guitest::enterText(page()->m_splitPointText, "C3");
    // Map 1 reaches 70, yet key 57, below the C3 split at 60, still shows sound 2, so the split
    // cuts the map there.
    EXPECT_EQ(guitest::keyColour(controller()->getKeyboard(), 57, false), kYellow) << "cut at the split point";
    EXPECT_EQ(guitest::keyColour(controller()->getKeyboard(), 60, false), wxColour(255, 0, 255)) << "sound 10 from it";
    EXPECT_EQ(guitest::keyColour(controller()->getKeyboard(), 84, false), kBlue);
    // GTK's menu and status bars leave less room than the window was drawn for: the panel
    // scrolls down to show the keyboard's lower edge, where the labels stand.
    panel()->Scroll(0, panel()->GetScrollRange(wxVERTICAL) - panel()->GetScrollThumb(wxVERTICAL));
    guitest::pump(200);
    EXPECT_FALSE(guitest::screenshot(frame.get(), "presets_tab_split").empty());
    showWindow();
    guitest::pump(200);
    EXPECT_FALSE(guitest::screenshot(window(), "midi_keyboard_window_split").empty());
}

// ---- MIDI unavailable --------------------------------------------------------------------

class MidiUnavailableTest : public MidiKeyboardTest
{
protected:
    // Error boxes go through the real notifier, so the closer records each box's text; ports are
    // closed and opening output fails, so every send has to try opening again and fail.
    void SetUp() override
    {
        MidiKeyboardTest::SetUp();
        ShellOptions options;
        options.seams.notifier = &realBoxes;
        startWith(options);
        showWindow();
        panel()->getMIDI()->close();
        wire->setFailOutputOpen(true);
    }

    // Counts boxes the closer has closed.
    std::size_t boxes() const { return closer.shown.size(); }

    // A null parent for the notifier's boxes.
    WxErrorNotifier realBoxes{nullptr};
    // The configuration dialog is answered at once, as if closed unchanged.
    MessageBoxCloser closer{[](wxDialog* dialog) { return dynamic_cast<CfgDlg*>(dialog) ? wxID_OK : wxID_NONE; }};
};

// Twenty track events and a release are 21 attempts; each reopens the ports, yet one box covers
// the whole drag.
TEST_F(MidiUnavailableTest, AWheelDragShowsOneBox)
{
    for (int value = 1; value <= 20; ++value)
        moveWheel(value);
    moveWheel(20, wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_EQ(closer.shown, std::vector<std::string>{"Could not open MIDI device"});
    EXPECT_GE(wire->inputOpenCount(), 21) << "every event tries the ports again";
    EXPECT_TRUE(wire->takeSentMessages().empty());
}

TEST_F(MidiUnavailableTest, AKeyPressAfterTheBoxLeavesNoNoteHeld)
{
    PresetKeyboard* keys = window()->getKeys();
    guitest::clickKey(keys, 60);
    // The box shows during the click; the keyboard must still let go of the mouse, or the next
    // click would find a key held.
    EXPECT_EQ(boxes(), 1u);
    EXPECT_FALSE(keys->HasCapture());
    guitest::clickKey(keys, 62);
    EXPECT_EQ(boxes(), 1u) << "told once";
    EXPECT_FALSE(keys->HasCapture());
    EXPECT_TRUE(wire->takeSentMessages().empty()) << "no note on, so no note left sounding";

    // With output opening again, a click yields four messages, note on for 64 first and note off
    // third.
    wire->setFailOutputOpen(false);
    guitest::clickKey(keys, 64);
    const auto sent = wire->takeSentMessages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0][1], 64);
    EXPECT_EQ(sent[2][0], 0x80) << "pressed and released";
}

TEST_F(MidiUnavailableTest, ClosingTheConfigurationDialogLetsTheNextFailureShowTheBoxAgain)
{
    moveWheel(5);
    moveWheel(6);
    EXPECT_EQ(boxes(), 1u);
    // Closing the configuration dialog, answered at once with OK, ends the series, so the next
    // failure shows a second box.
    panel()->OnConfig();
    moveWheel(7);
    guitest::clickKey(window()->getKeys(), 60);
    EXPECT_EQ(boxes(), 2u);
}

TEST_F(MidiUnavailableTest, TheMenusTransferStartersStillShowOneBoxPerAttempt)
{
    moveWheel(5);
    EXPECT_EQ(boxes(), 1u);
    sendMenuCommand(ID_TX2PC);
    sendMenuCommand(ID_TX2PC);
    // The wheel's box and one per menu command: 1 + 2 = 3, and neither command leaves a transfer
    // running.
    EXPECT_EQ(boxes(), 3u);
    EXPECT_FALSE(panel()->getTransferInProgress());
}

} // namespace
