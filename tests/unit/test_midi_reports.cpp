// What the user hears when the MIDI ports fail: a send that does not get through, and the
// MIDI keyboard window's once-only box about ports that do not open.
#include "core/base/logger.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "preset/midiportopener.h"
#include "support/logcapture.h"
#include "support/scenario.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSendFailed = "Could not send to MIDI device";
const std::string kOpenFailed = "Could not open MIDI device";

struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string& caption) override
    {
        messages.push_back(message);
        captions.push_back(caption);
    }
    int count(const std::string& message) const
    {
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }
    std::vector<std::string> messages;
    std::vector<std::string> captions;
};

class MidiReportTest : public ::testing::Test
{
protected:
    MidiReportTest()
    {
        auto backend = std::make_unique<LoopbackMidiBackend>();
        wire = backend.get();
        midi = std::make_unique<MIDI>(&logger, std::move(backend), &notifier);
    }

    Logger logger;
    LogCapture log{logger};
    RecordingNotifier notifier;
    LoopbackMidiBackend* wire = nullptr;
    std::unique_ptr<MIDI> midi;
};

// ---- A failed send ----------------------------------------------------------------------

TEST_F(MidiReportTest, EverySenderTellsOfAFailedSendOncePerSeries)
{
    const unsigned char packet[] = {0xF0, 0x01, 0x00, 0x40, 0xF7};
    struct Case {
        const char* name;
        std::function<void(MIDI&)> send;
    };
    const Case cases[] = {
        {"note on", [](MIDI& m) { m.sendNoteOn(60, 100); }},
        {"note off", [](MIDI& m) { m.sendNoteOff(60, 0); }},
        {"controller", [](MIDI& m) { m.sendController(1, 64); }},
        {"program change", [](MIDI& m) { m.sendProgramChange(3); }},
        {"packet", [&packet](MIDI& m) { m.sendMIDIPacket(packet, sizeof packet); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        midi->close();
        ASSERT_TRUE(midi->init());
        notifier = RecordingNotifier();
        log.lines.clear();
        wire->failNextSends(-1);
        c.send(*midi);
        c.send(*midi);
        EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
        EXPECT_EQ(notifier.captions, std::vector<std::string>{"Error"});
        EXPECT_TRUE(log.contains(kSendFailed));

        // A send that gets through ends the series: the next failure is told again.
        wire->failNextSends(0);
        c.send(*midi);
        wire->failNextSends(-1);
        c.send(*midi);
        EXPECT_EQ(notifier.count(kSendFailed), 2);
    }
}

TEST_F(MidiReportTest, OpeningThePortsAgainEndsASeries)
{
    ASSERT_TRUE(midi->init());
    wire->failNextSends(-1);
    midi->sendNoteOn(60, 100);
    midi->close();
    ASSERT_TRUE(midi->init());
    midi->sendNoteOn(60, 100);
    midi->sendNoteOn(60, 100);
    EXPECT_EQ(notifier.count(kSendFailed), 2);
}

TEST_F(MidiReportTest, AMessageDroppedWhileThePortsAreClosedIsNoFailure)
{
    const unsigned char packet[] = {0xF0, 0x01, 0x7A, 0x10, 0xF7};
    midi->sendNoteOn(60, 100); // the ports were never opened
    midi->sendMIDIPacket(packet, sizeof packet);
    ASSERT_TRUE(midi->init());
    midi->close();
    midi->sendNoteOff(60, 0);
    midi->setUseMIDI(false); // the burst interface sends nothing either
    midi->alwaysBurst(true);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_FALSE(log.contains(kSendFailed));
}

// An online edit whose sends fail: the job waits, asks again and gives up, as with an
// instrument that does not answer, but the user is told once that nothing left.
TEST(ParameterJobSendFailure, IsToldOnceForTheWholeJob)
{
    Scenario s;
    RecordingNotifier notifier;
    s.midi->setErrorNotifier(&notifier);
    fillImageRecords(*s.image, 1);
    ASSERT_TRUE(s.midi->init());
    s.wire->failNextSends(-1);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(1); }));
    ASSERT_TRUE(s.runUntilIdle(60000));
    EXPECT_GE(s.wire->sendAttempts(), 2) << "the request is repeated";
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
    EXPECT_GE(linesContaining(s.log, kSendFailed), 2) << "each failure is logged";

    // The instrument is reachable again: the edit goes out, and a later failure is news.
    s.wire->failNextSends(0);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(1); }));
    ASSERT_TRUE(s.runUntilIdle(60000));
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone) << s.describe();
    s.wire->failNextSends(-1);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(1); }));
    ASSERT_TRUE(s.runUntilIdle(60000));
    EXPECT_EQ(notifier.count(kSendFailed), 2);
    s.midi->setErrorNotifier(nullptr);
}

// ---- The MIDI keyboard window's once-only box ---------------------------------------------

TEST_F(MidiReportTest, TheKeyboardWindowTellsAgainOnceAnythingElseHadThePortsOpen)
{
    struct Case {
        const char* name;
        bool usedWhileOpen; // the wheel moved while an online edit held the ports open
    };
    for (const Case c : {Case{"used while open", true}, Case{"not used while open", false}}) {
        SCOPED_TRACE(c.name);
        notifier.messages.clear();
        MidiPortOpener opener(midi.get());
        wire->setFailOutputOpen(true);
        EXPECT_FALSE(opener.open());
        EXPECT_FALSE(opener.open());
        EXPECT_EQ(notifier.count(kOpenFailed), 1);

        wire->setFailOutputOpen(false);
        ASSERT_TRUE(midi->init()); // an online edit or a transfer opens them
        if (c.usedWhileOpen) {
            EXPECT_TRUE(opener.open());
        }
        midi->close(); // a transfer closes them at its end
        wire->setFailOutputOpen(true);
        EXPECT_FALSE(opener.open());
        EXPECT_FALSE(opener.open());
        EXPECT_EQ(notifier.count(kOpenFailed), 2);
    }
}

} // namespace
