// Sends that fail while the ports are open, through the real windows and real boxes: the
// MIDI keyboard window's keys and wheel and a preset chosen online each tell the user once,
// a box shown in the middle of a click leaves no key held, and a MIDI service that went
// away closes the ports.
#include "test_preset_fixture.h"

#include "app/wxerrornotifier.h"
#include "core/midi/midi.h"
#include "preset/midikeyboarddlg.h"
#include "support/keypress.h"
#include "support/messageboxcloser.h"

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kOneBox = {"Could not send to MIDI device"};

class MidiSendFailureTest : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        ShellOptions options;
        options.seams.notifier = &realBoxes;
        startWith(options);
        window()->Show();
        guitest::pump(50);
        ASSERT_TRUE(panel()->getMIDI()->init());
        wire->failNextSends(-1);
    }

    MIDIKeyboardDlg* window() const { return panel()->getMIDIKeyboard(); }

    WxErrorNotifier realBoxes{nullptr};
    MessageBoxCloser closer;
};

TEST_F(MidiSendFailureTest, KeysPressedWhileSendsFailShowOneBoxAndHoldNoKey)
{
    PresetKeyboard* keys = window()->getKeys();
    guitest::clickKey(keys, 60);
    guitest::clickKey(keys, 62);
    EXPECT_EQ(closer.shown, kOneBox);
    EXPECT_FALSE(keys->HasCapture());

    // The instrument is back: a note gets through and ends the series.
    wire->failNextSends(0);
    guitest::clickKey(keys, 64);
    EXPECT_FALSE(wire->takeSentMessages().empty());
    wire->failNextSends(-1);
    guitest::clickKey(keys, 65);
    EXPECT_EQ(closer.shown.size(), 2u);
}

TEST_F(MidiSendFailureTest, AMidiServiceThatWentAwayIsToldOnceAndTheNextKeysSayThePortsDoNotOpen)
{
    wire->failNextSends(0);
    wire->setServiceLost(true);
    PresetKeyboard* keys = window()->getKeys();
    guitest::clickKey(keys, 60);
    EXPECT_EQ(closer.shown, kOneBox);
    EXPECT_FALSE(panel()->getMIDI()->isMIDIopen()) << "the ports are closed";

    for (int note : {62, 64, 65})
        guitest::clickKey(keys, note);
    EXPECT_EQ(closer.shown, (std::vector<std::string>{"Could not send to MIDI device", "Could not open MIDI device"}));
    EXPECT_FALSE(keys->HasCapture());
}

TEST_F(MidiSendFailureTest, AWheelDragAndAPresetChosenOnlineShowOneBoxEach)
{
    for (int value = 1; value <= 10; ++value)
        guitest::moveSlider(window()->getModWheel(), value, wxEVT_SCROLL_THUMBTRACK);
    EXPECT_EQ(closer.shown, kOneBox);

    // Reopened ports start a new series: a program change to sixteen channels tells once.
    panel()->getMIDI()->close();
    panel()->setOnlineUpdateActive(true);
    guitest::clickToggle(window()->getPresetButton(3));
    EXPECT_EQ(closer.shown.size(), 2u);
    EXPECT_TRUE(panel()->getMIDI()->isMIDIopen());
}

} // namespace
