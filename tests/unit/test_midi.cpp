/*
 * Tests for the MIDI class, run over a loopback backend that records what is sent and lets a test
 * inject received bytes. The fixture builds the MIDI object with two input ports and two output
 * ports, a captured logger and a recording notifier. Other helpers move the six-byte settings
 * block through temporary files. The tests cover that block, what each send puts on the wire, how
 * ports open and how failures are reported, how received bytes and the arrival listener behave,
 * and how the input ring copes with threads. Tests that send call openPorts first, because sends
 * need open ports.
 */
#include "core/midi/loopbackmidibackend.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "support/logcapture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// Keeps every (message, caption) pair in call order, so tests can count reports and compare their
// text.
struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string& caption) override
    {
        calls.emplace_back(message, caption);
    }
    std::vector<std::pair<std::string, std::string>> calls;
};

// A MIDI object on a loopback wire with two ports each way.
class MidiTest : public ::testing::Test
{
protected:
    MidiTest() { make({"In A", "In B"}, {"Out A", "Out B"}); }

    // The old MIDI object is destroyed before the new backend is built. wire does not own the
    // backend, so it stays valid only while midi holds it.
    void make(std::vector<std::string> inputs, std::vector<std::string> outputs)
    {
        midi.reset();
        auto backend = std::make_unique<LoopbackMidiBackend>(std::move(inputs), std::move(outputs));
        wire = backend.get();
        midi = std::make_unique<MIDI>(&logger, std::move(backend), &notifier);
    }

    // ASSERT_TRUE here returns only from this helper. Taking the sent messages clears anything
    // init put on the wire, so later checks see only the test's own sends.
    void openPorts()
    {
        ASSERT_TRUE(midi->init());
        wire->takeSentMessages();
    }

    // Reads one byte at a time until nothing is left. It returns an empty vector when the ports
    // are closed or no data has arrived.
    Bytes drain()
    {
        Bytes received;
        while (midi->dataAvailable())
            received.push_back(midi->getDataByte());
        return received;
    }

    Logger logger;
    // Members are built in the order they are declared, so logger exists before the capture
    // attaches to it.
    LogCapture capture{logger};
    RecordingNotifier notifier;
    LoopbackMidiBackend* wire = nullptr;
    std::unique_ptr<MIDI> midi;
};

// A temporary file holding `bytes`, positioned at its start.
struct BlockFile {
    // An empty byte list leaves an empty file. Rewinding puts the position at the start so
    // loadConfig reads from the first byte.
    explicit BlockFile(const Bytes& bytes = {}) : file(std::tmpfile())
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~BlockFile() { std::fclose(file); }
    // Rewinds first, because saveConfig leaves the position at the end of what it wrote.
    Bytes contents()
    {
        std::rewind(file);
        Bytes bytes;
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    }
    FILE* file;
};

// EXPECT rather than ASSERT, so a failed save still returns whatever reached the file.
Bytes saved(const MIDI& midi)
{
    BlockFile block;
    EXPECT_TRUE(midi.saveConfig(block.file));
    return block.contents();
}
} // namespace

// --- settings block ---

TEST_F(MidiTest, SettingsBlockOfANewObjectHoldsTheDefaults)
{
    // The byte order is in device, out device, channel, MIDI-or-burst interface flag, burst
    // hardware port and burst divider. The defaults are 0, 0, channel 1, MIDI, port 1 and divider
    // 0x10 = 16.
    EXPECT_EQ(saved(*midi), (Bytes{0x00, 0x00, 0x01, 0x01, 0x01, 0x10}));
}

TEST_F(MidiTest, SettingsBlockRoundTripsThroughAFile)
{
    // 0x0C is channel 12, and interface byte 0 selects burst, which is why the log reads "Use
    // burst HW".
    const Bytes block{0x02, 0x01, 0x0C, 0x00, 0x03, 0x08};
    BlockFile file(block);
    EXPECT_TRUE(midi->loadConfig(file.file));
    EXPECT_EQ(midi->getInDeviceID(), 2);
    EXPECT_EQ(midi->getOutDeviceID(), 1);
    EXPECT_EQ(midi->getChannel(), 12);
    EXPECT_FALSE(midi->useMIDI());
    EXPECT_EQ(midi->getBurstHWCOM(), 3);
    EXPECT_EQ(midi->getBurstSpeed(), 8);
    EXPECT_EQ(saved(*midi), block);
    EXPECT_EQ(capture.lines, std::vector<std::string>{"Use burst HW"});
}

TEST_F(MidiTest, SettingsBlockIsReadAtTheFilesCurrentPosition)
{
    // Seeking to offset 2 skips 0xAA and 0xBB. The six bytes read leave the position at 2 + 6 = 8.
    BlockFile file({0xAA, 0xBB, 0x01, 0x00, 0x05, 0x01, 0x01, 0x10});
    std::fseek(file.file, 2, SEEK_SET);
    EXPECT_TRUE(midi->loadConfig(file.file));
    EXPECT_EQ(midi->getInDeviceID(), 1);
    EXPECT_EQ(midi->getChannel(), 5);
    EXPECT_EQ(std::ftell(file.file), 8);
    EXPECT_EQ(capture.lines, std::vector<std::string>{"Use MIDI"});
}

// A channel that cannot go on the wire loads as the default; the burst clock divider is
// kept as read (the dialog shows a damaged one at its nearest setting) and written back.
TEST_F(MidiTest, OutOfRangeChannelLoadsAsDefaultWithALogLineAndTheDividerAsRead)
{
    struct Case {
        unsigned char channel, divider, expectedChannel, expectedDivider;
        bool logged;
    };
    // Channels 1 to 16 are kept, while 0, 17 and 0xFF become 1 with a log line. Dividers 0, 0x80
    // and 0xFF are kept even though the setter refuses some of them.
    const Case cases[] = {
        {1, 1, 1, 1, false},      {16, 127, 16, 127, false}, {0, 16, 1, 16, true},
        {17, 16, 1, 16, true},    {0xFF, 16, 1, 16, true},   {5, 0, 5, 0, false},
        {5, 0x80, 5, 0x80, false}, {5, 0xFF, 5, 0xFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " divider " + std::to_string(c.divider));
        make({"In"}, {"Out"});
        capture.lines.clear();
        BlockFile file({0, 0, c.channel, 1, 1, c.divider});
        midi->loadConfig(file.file);
        EXPECT_EQ(midi->getChannel(), c.expectedChannel);
        EXPECT_EQ(midi->getBurstSpeed(), c.expectedDivider);
        // Interface byte 1 always logs "Use MIDI", and an out-of-range channel adds a second line.
        EXPECT_EQ(capture.lines.size(), c.logged ? 2u : 1u); // "Use MIDI" always
        EXPECT_EQ(capture.contains("out of range"), c.logged);
        FILE* out = std::tmpfile();
        ASSERT_TRUE(midi->saveConfig(out));
        // Offset 5 is the divider byte.
        std::fseek(out, 5, SEEK_SET);
        EXPECT_EQ(std::fgetc(out), c.divider) << "written back as read";
        std::fclose(out);
    }
}

TEST_F(MidiTest, ShortSettingsBlockLeavesTheUnreadSettingsAlone)
{
    midi->setBurstSpeed(8);
    // Only the in device, out device and channel (7) are read. The interface flag and hardware
    // port keep their defaults, and the divider keeps 8. The load reports failure and logs
    // nothing.
    BlockFile file({0x01, 0x01, 0x07});
    EXPECT_FALSE(midi->loadConfig(file.file));
    EXPECT_EQ(midi->getChannel(), 7);
    EXPECT_TRUE(midi->useMIDI());
    EXPECT_EQ(midi->getBurstHWCOM(), 1);
    EXPECT_EQ(midi->getBurstSpeed(), 8);
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_FALSE(midi->loadConfig(nullptr));
    EXPECT_FALSE(midi->saveConfig(nullptr));
}

// Each of the four refused calls logs a line and leaves the defaults (channel 1, divider 16)
// unchanged.
TEST_F(MidiTest, SettersRefuseChannelsAndDividersThatCannotGoOnTheWire)
{
    midi->setChannel(17);
    midi->setChannel(0);
    midi->setBurstSpeed(0);
    midi->setBurstSpeed(200);
    EXPECT_EQ(midi->getChannel(), 1);
    EXPECT_EQ(midi->getBurstSpeed(), 16);
    EXPECT_EQ(capture.lines.size(), 4u);
}

// --- sending ---

TEST_F(MidiTest, ChannelMessagesGoOutTwiceAndPacketsOnce)
{
    struct Case {
        const char* name;
        unsigned char channel;
        std::function<void(MIDI&)> send;
        std::vector<Bytes> expected;
    };
    const Bytes packet{0xF0, 0x01, 0x00, 0x40, 0xF7};
    // The channel goes into the low nibble of the status byte as channel minus 1. Note on at
    // channel 3 gives 0x90 + 2 = 0x92, with 60 = 0x3C and 100 = 0x64, and channel 16 note off
    // gives 0x8F. A packet of length 0 sends nothing.
    const Case cases[] = {
        {"note on", 3, [](MIDI& m) { m.sendNoteOn(60, 100); }, {{0x92, 0x3C, 0x64}, {0x92, 0x3C, 0x64}}},
        {"note off", 16, [](MIDI& m) { m.sendNoteOff(40, 1); }, {{0x8F, 0x28, 0x01}, {0x8F, 0x28, 0x01}}},
        {"controller", 1, [](MIDI& m) { m.sendController(1, 127); }, {{0xB0, 0x01, 0x7F}, {0xB0, 0x01, 0x7F}}},
        {"packet", 9, [&packet](MIDI& m) { m.sendMIDIPacket(packet.data(), 5); }, {packet}},
        {"empty packet", 1, [&packet](MIDI& m) { m.sendMIDIPacket(packet.data(), 0); }, {}},
    };
    openPorts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        midi->setChannel(c.channel);
        c.send(*midi);
        EXPECT_EQ(wire->takeSentMessages(), c.expected);
    }
}

// The selected channel 7 is ignored: status bytes 0xC0 to 0xCF each go out twice, 32 messages in
// all.
TEST_F(MidiTest, ProgramChangeGoesToAllSixteenChannelsTwice)
{
    midi->setChannel(7);
    openPorts();
    midi->sendProgramChange(5);
    std::vector<Bytes> expected;
    for (unsigned char channel = 0; channel < 16; ++channel) {
        expected.push_back({static_cast<unsigned char>(0xC0 + channel), 5});
        expected.push_back({static_cast<unsigned char>(0xC0 + channel), 5});
    }
    EXPECT_EQ(wire->takeSentMessages(), expected);
}

// One failed first send means one attempt and no repeat. For program change, channel 1's first
// send (0xC0) fails and its repeat is skipped, which leaves 15 × 2 = 30 messages starting at 0xC1.
TEST_F(MidiTest, AMessageWhoseFirstSendFailsIsNotRepeated)
{
    openPorts();
    wire->failNextSends(1);
    midi->sendNoteOn(60, 100);
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_EQ(wire->sendAttempts(), 1);

    wire->failNextSends(1);
    midi->sendProgramChange(3);
    auto sent = wire->takeSentMessages();
    ASSERT_EQ(sent.size(), 30u); // channel 1 lost, the other fifteen twice
    EXPECT_EQ(sent.front(), (Bytes{0xC1, 3}));
}

// Without init no port is open, so the backend sees no attempts.
TEST_F(MidiTest, ControllerAndProgramChangeNeedOpenPorts)
{
    midi->sendController(7, 100);
    midi->sendProgramChange(1);
    EXPECT_EQ(wire->sendAttempts(), 0);
}

TEST_F(MidiTest, BaudRateMessageCarriesTheDividerOnlyWhenOn)
{
    struct Case {
        bool on;
        unsigned char divider, sent;
    };
    // With burst off, the message carries 0x10 whatever the divider is. With burst on, it carries
    // the divider itself.
    const Case cases[] = {{false, 8, 0x10}, {true, 8, 0x08}, {true, 16, 0x10}, {true, 127, 0x7F}};
    openPorts();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.divider) + (c.on ? " on" : " off"));
        capture.lines.clear();
        midi->setBurstSpeed(c.divider);
        midi->alwaysBurst(c.on);
        EXPECT_EQ(midi->getBurstState(), c.on);
        EXPECT_EQ(wire->takeSentMessages(), (std::vector<Bytes>{{0xF0, 0x01, 0x7A, c.sent, 0xF7}}));
        EXPECT_EQ(capture.lines, std::vector<std::string>{"sendBaudRate(" + std::to_string(c.sent) + ")"});
    }
    // A damaged file's divider above 127 goes out kept to 7 bits, as every byte inside
    // a system-exclusive message.
    BlockFile file({0, 0, 1, 1, 1, 0xC8});
    // 0xC8 is 200, and 200 & 0x7F = 72 = 0x48.
    midi->loadConfig(file.file);
    openPorts(); // the block's interface byte closed them
    capture.lines.clear();
    midi->alwaysBurst(true);
    EXPECT_EQ(wire->takeSentMessages(), (std::vector<Bytes>{{0xF0, 0x01, 0x7A, 0x48, 0xF7}}));
    EXPECT_EQ(capture.lines, std::vector<std::string>{"sendBaudRate(72)"});
}

// Choosing the burst interface closes both ports, and init then refuses to open them. The open
// counts stay at 1 from openPorts, and nothing is reported.
TEST_F(MidiTest, NothingLeavesWhileTheBurstInterfaceIsSelected)
{
    openPorts();
    midi->setUseMIDI(false);
    EXPECT_FALSE(midi->isMIDIopen());
    EXPECT_FALSE(wire->inputOpen());
    EXPECT_FALSE(wire->outputOpen());

    EXPECT_FALSE(midi->init());
    const Bytes packet{0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7};
    midi->sendNoteOn(60, 100);
    midi->sendNoteOff(60, 0);
    midi->sendController(1, 2);
    midi->sendProgramChange(1);
    midi->sendMIDIPacket(packet.data(), 6);
    midi->alwaysBurst(true);
    midi->alwaysBurst(false);

    EXPECT_EQ(wire->sendAttempts(), 0);
    EXPECT_EQ(wire->inputOpenCount(), 1);
    EXPECT_EQ(wire->outputOpenCount(), 1);
    EXPECT_TRUE(notifier.calls.empty());
    EXPECT_FALSE(midi->dataAvailable());
}

TEST_F(MidiTest, BurstSelectedInTheSettingsBlockKeepsThePortsShut)
{
    // Interface byte 0 selects burst, so init opens no port and does not count as a failure to
    // report.
    BlockFile file({0, 0, 1, 0, 2, 16});
    midi->loadConfig(file.file);
    EXPECT_FALSE(midi->init());
    EXPECT_EQ(wire->inputOpenCount() + wire->outputOpenCount(), 0);
    EXPECT_TRUE(notifier.calls.empty());
}

// --- ports ---

TEST_F(MidiTest, PortListsAreTakenFromTheBackendAtConstruction)
{
    // Each port index maps to itself. A name past the end of the list comes back as an empty
    // string.
    EXPECT_EQ(midi->getInputDeviceList(), (std::map<int, int>{{0, 0}, {1, 1}}));
    EXPECT_EQ(midi->getOutputDeviceList(), (std::map<int, int>{{0, 0}, {1, 1}}));
    EXPECT_EQ(midi->getInputPortName(1), "In B");
    EXPECT_EQ(midi->getOutputPortName(0), "Out A");
    EXPECT_EQ(midi->getOutputPortName(2), "");
}

// A second init while the ports are open neither reopens them nor applies the new IDs. Those take
// effect only after close and a fresh init.
TEST_F(MidiTest, InitWhileOpenKeepsThePortsUntilClosed)
{
    midi->setInDeviceID(1);
    ASSERT_TRUE(midi->init());
    EXPECT_EQ(wire->openedInputPort(), 1);
    EXPECT_EQ(wire->openedOutputPort(), 0);

    midi->setInDeviceID(0);
    midi->setOutDeviceID(1);
    EXPECT_TRUE(midi->init());
    EXPECT_EQ(wire->inputOpenCount(), 1);
    EXPECT_EQ(wire->openedInputPort(), 1);

    midi->close();
    EXPECT_FALSE(wire->inputOpen());
    EXPECT_FALSE(wire->outputOpen());
    ASSERT_TRUE(midi->init());
    EXPECT_EQ(wire->openedInputPort(), 0);
    EXPECT_EQ(wire->openedOutputPort(), 1);
}

// Both IDs are past the two-port lists, so each falls back to port 0 without any report.
TEST_F(MidiTest, DeviceIndexBeyondThePortListOpensPortZero)
{
    midi->setInDeviceID(7);
    midi->setOutDeviceID(200);
    ASSERT_TRUE(midi->init());
    EXPECT_EQ(wire->openedInputPort(), 0);
    EXPECT_EQ(wire->openedOutputPort(), 0);
    EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(MidiTest, OpeningFailureIsReportedOnceAndLeavesNothingOpen)
{
    struct Case {
        const char* name;
        std::vector<std::string> inputs, outputs;
        bool failInput, failOutput;
    };
    // Empty port lists fail in the same way as a refused open.
    const Case cases[] = {
        {"input refused", {"In"}, {"Out"}, true, false},
        {"output refused", {"In"}, {"Out"}, false, true},
        {"both refused", {"In"}, {"Out"}, true, true},
        {"no ports at all", {}, {}, false, false},
        {"no output port", {"In"}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.inputs, c.outputs);
        notifier.calls.clear();
        wire->setFailInputOpen(c.failInput);
        wire->setFailOutputOpen(c.failOutput);
        EXPECT_FALSE(midi->init());
        EXPECT_FALSE(midi->isMIDIopen());
        EXPECT_FALSE(wire->inputOpen());
        EXPECT_FALSE(wire->outputOpen());
        ASSERT_EQ(notifier.calls.size(), 1u);
        EXPECT_EQ(notifier.calls[0], std::make_pair(std::string("Could not open MIDI device"), std::string("Error")));
        // inject returns false while the input is not open, so no bytes can arrive.
        EXPECT_FALSE(wire->inject({0xF0, 0xF7}));
    }
}

// init(false) only logs the failure. reportOpenFailure shows the notification later, once.
TEST_F(MidiTest, AnOpeningThatDoesNotReportOnlyLogsItsFailure)
{
    wire->setFailOutputOpen(true);
    EXPECT_FALSE(midi->init(false));
    EXPECT_FALSE(midi->isMIDIopen());
    EXPECT_FALSE(wire->inputOpen());
    EXPECT_TRUE(notifier.calls.empty());
    EXPECT_TRUE(capture.contains("Could not open MIDI device"));
    midi->reportOpenFailure();
    EXPECT_EQ(notifier.calls.size(), 1u);
    wire->setFailOutputOpen(false);
    EXPECT_TRUE(midi->init(false));
    midi->setUseMIDI(false);
    EXPECT_FALSE(midi->init(false));
    EXPECT_EQ(notifier.calls.size(), 1u) << "the burst interface opens nothing, silently";
}

// --- receiving ---

TEST_F(MidiTest, ReceivedBytesArriveInOrderWithoutFF)
{
    // 0xFF bytes are dropped within and across chunks. Reading from an empty input gives 0.
    openPorts();
    ASSERT_TRUE(wire->inject({0xF0, 0x7E, 0xFF, 0x00, 0x7F}));
    ASSERT_TRUE(wire->inject({0xFF, 0x05, 0xF7}));
    EXPECT_EQ(drain(), (Bytes{0xF0, 0x7E, 0x00, 0x7F, 0x05, 0xF7}));
    EXPECT_EQ(midi->getDataByte(), 0);
}

TEST_F(MidiTest, TheArrivalListenerHearsOfEachMessageOnceItsBytesCanBeReadAndNotAfterRemoval)
{
    openPorts();
    std::vector<Bytes> readable; // what could be read each time the listener was called
    // The listener drains inside itself, so each entry shows that a whole message was already
    // readable when the call came.
    midi->setArrivalListener([&] { readable.push_back(drain()); });
    ASSERT_TRUE(wire->inject({0xF0, 0x7E, 0x00, 0x7F, 0xF7}));
    ASSERT_TRUE(wire->inject({0xF0, 0x01, 0xF7}));
    EXPECT_EQ(readable, (std::vector<Bytes>{{0xF0, 0x7E, 0x00, 0x7F, 0xF7}, {0xF0, 0x01, 0xF7}}));

    midi->setArrivalListener(nullptr);
    ASSERT_TRUE(wire->inject({0xF0, 0x02, 0xF7}));
    EXPECT_EQ(readable.size(), 2u);
    EXPECT_EQ(drain(), (Bytes{0xF0, 0x02, 0xF7})) << "the bytes still go to the ring";
}

// The input thread is held inside the listener until the releaser sets release about 20 ms later.
// setArrivalListener(nullptr) must block until that call ends, or listenerDone would still be
// false when it returns.
TEST_F(MidiTest, RemovingTheArrivalListenerWaitsForACallRunningOnTheInputThread)
{
    openPorts();
    std::atomic<bool> inListener{false};
    std::atomic<bool> release{false};
    std::atomic<bool> listenerDone{false};
    midi->setArrivalListener([&] {
        inListener = true;
        while (!release)
            std::this_thread::yield();
        listenerDone = true;
    });
    std::thread input([&] { wire->inject({0xF0, 0x01, 0xF7}); });
    while (!inListener)
        std::this_thread::yield();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    midi->setArrivalListener(nullptr);
    EXPECT_TRUE(listenerDone.load()) << "returned while the old listener still ran";
    input.join();
    releaser.join();
}

// While closed, the bytes are hidden and flush keeps them. After reopening they can be read. Flush
// discards bytes only while the ports are open.
TEST_F(MidiTest, ClosedPortsHideButKeepReceivedBytesAndFlushOnlyWhenOpen)
{
    openPorts();
    wire->inject({0xF0, 0x01, 0xF7});
    midi->close();
    EXPECT_FALSE(midi->dataAvailable());
    EXPECT_EQ(midi->getDataByte(), 0);
    midi->flush();

    ASSERT_TRUE(midi->init());
    EXPECT_EQ(drain(), (Bytes{0xF0, 0x01, 0xF7}));

    wire->inject({0xF0, 0x02, 0xF7});
    midi->flush();
    EXPECT_FALSE(midi->dataAvailable());
}

// kCapacity − 1 bytes plus 0x22 fill the ring exactly, so 0x33 and 0x44 are refused and set the
// overrun flag. takeOverrun clears the flag when it reads it.
TEST_F(MidiTest, FullRingRefusesBytesAndReportsTheOverrunOnce)
{
    openPorts();
    wire->inject(Bytes(MidiInputRing::kCapacity - 1, 0x11));
    wire->inject({0x22, 0x33, 0x44});
    EXPECT_TRUE(midi->takeOverrun());
    EXPECT_FALSE(midi->takeOverrun());

    Bytes received = drain();
    ASSERT_EQ(received.size(), MidiInputRing::kCapacity);
    EXPECT_EQ(received.back(), 0x22); // the first byte that fitted, not the later ones

    // Flush also clears an overrun caused by injecting kCapacity + 1 bytes, so takeOverrun then
    // reports false.
    wire->inject({0x55});
    midi->flush();
    wire->inject(Bytes(MidiInputRing::kCapacity + 1, 0x66));
    midi->flush();
    EXPECT_FALSE(midi->takeOverrun());
}

// --- the ring itself ---

TEST(MidiInputRing, ReaderThatKeepsUpSeesEveryByteAcrossTheWrap)
{
    // Five rounds of 40000 bytes make 200000. Values taken modulo 251 show any skip or repeat, and
    // the reader empties the ring each round so it never overflows.
    MidiInputRing ring;
    unsigned next = 0, expected = 0;
    for (int round = 0; round < 5; ++round) {
        Bytes chunk;
        for (int i = 0; i < 40000; ++i)
            chunk.push_back(static_cast<unsigned char>(next++ % 251));
        ring.append(chunk.data(), chunk.size());
        while (ring.hasData())
            ASSERT_EQ(ring.take(), expected++ % 251);
    }
    EXPECT_FALSE(ring.takeOverrun());
    EXPECT_EQ(expected, 200000u);
    EXPECT_EQ(ring.writeIndex(), 200000u % MidiInputRing::kPositions);
}

TEST(MidiInputRing, WrapsAfterPosition65533)
{
    MidiInputRing ring;
    // Two halves of kPositions bring the write index to kPositions, which wraps to 0. Reading
    // everything wraps the read index to 0 too.
    Bytes half(MidiInputRing::kPositions / 2, 0x01);
    ring.append(half.data(), half.size());
    while (ring.hasData())
        ring.take();
    ring.append(half.data(), half.size());
    EXPECT_EQ(ring.writeIndex(), 0u);
    EXPECT_EQ(ring.unread(), half.size());
    while (ring.hasData())
        ring.take();
    EXPECT_EQ(ring.readIndex(), 0u);
}

TEST(MidiInputRing, WriterThreadAndReaderShareTheRingSafely)
{
    MidiInputRing ring;
    static constexpr unsigned total = 300000;
    // Message lengths run from 1 to 257, and the last one is cut to what remains of the total.
    std::thread writer([&ring] {
        unsigned sent = 0;
        while (sent < total) {
            // Waiting while fewer than 300 slots are free means a 257-byte message always fits, so
            // no overrun should occur.
            if (ring.unread() > MidiInputRing::kCapacity - 300) {
                std::this_thread::yield();
                continue;
            }
            unsigned char message[257];
            unsigned length = 1 + sent % 257;
            if (length > total - sent)
                length = total - sent;
            for (unsigned i = 0; i < length; ++i)
                message[i] = static_cast<unsigned char>((sent + i) % 255); // never 0xFF
            ring.append(message, length);
            sent += length;
        }
    });
    unsigned received = 0;
    bool inOrder = true;
    while (received < total) {
        if (!ring.hasData()) {
            std::this_thread::yield();
            continue;
        }
        // Once a mismatch is seen, the check stops reading ahead but still takes every byte, so
        // the writer can finish.
        inOrder = inOrder && ring.take() == received % 255;
        ++received;
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(ring.takeOverrun());
}
