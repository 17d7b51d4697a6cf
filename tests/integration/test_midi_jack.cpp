// MIDI on a real MIDI system: a JACK server of the test's own, a second RtMidi client as
// the instrument's end of the cable, and MIDI opening its ports by index through JACK.
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/midi/rtmidibackend.h"
#include "support/hexbytes.h"
#include "support/jackmidipeer.h"
#include "support/jackserver.h"
#include "support/scopedenv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

const std::string kSendFailed = "Could not send to MIDI device";
const std::string kOpenFailed = "Could not open MIDI device";

struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string&) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// The far end of the cable: everything that arrives is collected in order.
class OtherEnd
{
public:
    OtherEnd() : m_peer("Other End", "to karvenna", "from karvenna", [this](const Bytes& message) { collect(message); })
    {
    }

    void send(const Bytes& message) { m_peer.send(message); }
    ::testing::AssertionResult selectPortsOf(MIDI& midi) const { return m_peer.selectPortsOf(midi); }
    ::testing::AssertionResult awaitLink(MIDI& midi) { return m_peer.awaitLink(midi); }

    // Waits (bounded) until `count` bytes have come in.
    Bytes receive(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_received.size() >= count)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    void collect(const Bytes& message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.insert(m_received.end(), message.begin(), message.end());
    }

    std::mutex m_mutex;
    Bytes m_received;
    JackMidiPeer m_peer; // last: closed before what its callback touches goes
};

// Where two byte streams part, for a failure message that shows the spot.
std::string difference(const Bytes& got, const Bytes& expected)
{
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    auto hex = [at](const Bytes& bytes) {
        const std::size_t from = std::min(at < 4 ? 0 : at - 4, bytes.size());
        const std::size_t to = std::min(at + 12, bytes.size());
        return hexString(Bytes(bytes.begin() + from, bytes.begin() + to));
    };
    return "got " + std::to_string(got.size()) + " bytes, expected " + std::to_string(expected.size()) +
           "; first difference at " + std::to_string(at) + "\n  got:      " + hex(got) + "\n  expected: " +
           hex(expected);
}

// Runs `work` on a thread of its own and waits for it at most `limit`. A MIDI call that
// never returns cannot be cleaned up after, so then the test process ends at once, failed,
// rather than holding up the whole test run.
void finishWithin(std::chrono::seconds limit, const std::string& what, const std::function<void()>& work)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    if (finished.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not end within " << limit.count() << " s";
        std::fflush(stdout);
        std::_Exit(1);
    }
    worker.join();
}

Bytes sysex(std::size_t length, unsigned char seed)
{
    Bytes message{0xF0, 0x7E, 0x00, 0x02, seed};
    while (message.size() < length - 1)
        message.push_back(static_cast<unsigned char>((message.size() * 37 + seed) & 0x7F));
    message.push_back(0xF7);
    return message;
}
// A JACK server of the test's own, the other end of the cable on it, and MIDI opening its
// ports towards that end.
class MidiJack : public JackServerTest
{
protected:
    void SetUp() override
    {
        JackServerTest::SetUp();
        if (ready())
            other = std::make_unique<OtherEnd>();
    }

    // MIDI on the server (through `backend` when one is given), its ports open and linked.
    void openMidi(std::unique_ptr<MidiBackend> backend = nullptr)
    {
        midi = std::make_unique<MIDI>(&logger, std::move(backend), &notifier);
        ASSERT_TRUE(other->selectPortsOf(*midi));
        ASSERT_TRUE(midi->init()) << (notifier.messages.empty() ? "" : notifier.messages[0]);
        ASSERT_TRUE(other->awaitLink(*midi));
    }

    ScopedEnv api{"KARVENNA_MIDI_API", "jack"};
    Logger logger;
    RecordingNotifier notifier;
    std::unique_ptr<OtherEnd> other;
    std::unique_ptr<MIDI> midi; // gone before the other end
};
} // namespace

TEST_F(MidiJack, BytesCrossBothWaysIntact)
{
    ASSERT_NO_FATAL_FAILURE(openMidi());

    // Computer to instrument: the longest packet MIDI can send and channel messages.
    midi->setChannel(3);
    const Bytes longPacket = sysex(255, 0x09);
    midi->sendMIDIPacket(longPacket.data(), static_cast<unsigned char>(longPacket.size()));
    midi->sendNoteOn(60, 100);
    midi->sendProgramChange(2);
    Bytes expectedOut(longPacket);
    for (int i = 0; i < 2; ++i)
        expectedOut.insert(expectedOut.end(), {0x92, 0x3C, 0x64});
    for (unsigned char channel = 0; channel < 16; ++channel)
        for (int i = 0; i < 2; ++i)
            expectedOut.insert(expectedOut.end(), {static_cast<unsigned char>(0xC0 + channel), 0x02});
    const Bytes gotOut = other->receive(expectedOut.size());
    EXPECT_TRUE(gotOut == expectedOut) << difference(gotOut, expectedOut);

    // Instrument to computer.
    const Bytes incoming = sysex(400, 0x11);
    other->send(incoming);
    other->send({0x92, 0x3C, 0x64});
    other->send({0xB0, 0x07, 0x64});
    Bytes expectedIn(incoming);
    expectedIn.insert(expectedIn.end(), {0x92, 0x3C, 0x64, 0xB0, 0x07, 0x64});
    const Bytes gotIn = readMidiInput(*midi, expectedIn.size());
    EXPECT_TRUE(gotIn == expectedIn) << difference(gotIn, expectedIn);
    EXPECT_FALSE(midi->takeOverrun());

    midi->close();
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(MidiJack, AServerThatStopsWhileThePortsAreOpenFailsTheSendsOnceAndClosesThePorts)
{
    ASSERT_NO_FATAL_FAILURE(openMidi());
    midi->sendNoteOn(60, 100);
    midi->sendNoteOff(60, 0);
    EXPECT_EQ(other->receive(12).size(), 12u) << "a key got through while the server ran";

    server->stop();
    // A key sends its press and its release twice each, as the MIDI keyboard window does:
    // a thousand of them are more than RtMidi's JACK output holds for a server.
    finishWithin(std::chrono::seconds(60), "1,000 keys after the server stopped", [&] {
        for (int key = 0; key < 1000; ++key) {
            midi->sendNoteOn(60, 100);
            midi->sendNoteOff(60, 0);
        }
    });
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
    EXPECT_FALSE(midi->isMIDIopen());

    // The next use tries to open the ports again and says that fails.
    EXPECT_FALSE(midi->init());
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{kSendFailed, kOpenFailed}));
}

TEST_F(MidiJack, AMessageAboveTheLimitIsRefusedAndTheMessagesAroundItArrive)
{
    auto made = std::make_unique<RtMidiBackend>(MidiApiChoice_te::Jack);
    RtMidiBackend* backend = made.get();
    ASSERT_NO_FATAL_FAILURE(openMidi(std::move(made)));

    const Bytes longest = sysex(RtMidiBackend::kMaxMessageBytes, 0x05);
    const Bytes tooLong = sysex(RtMidiBackend::kMaxMessageBytes + 1, 0x06);
    EXPECT_TRUE(backend->send(longest.data(), longest.size()));
    EXPECT_FALSE(backend->send(tooLong.data(), tooLong.size()));
    midi->sendNoteOn(60, 100);
    Bytes expected(longest);
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), {0x90, 0x3C, 0x64});
    const Bytes got = other->receive(expected.size());
    EXPECT_TRUE(got == expected) << difference(got, expected);
    midi->close();
    EXPECT_TRUE(notifier.messages.empty());
}
