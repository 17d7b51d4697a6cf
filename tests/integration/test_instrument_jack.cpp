// The image talking to the simulated instrument over a real MIDI system: a JACK server of
// the test's own, the instrument behind JACK MIDI ports of its own RtMidi clients, and
// MIDI opening those ports by index through the JACK API. A parameter record and a short
// sample dump cross in both directions, through the image's senders and receive parser.
#include "core/logger.h"
#include "core/midi.h"
#include "core/ziduz2000.h"
#include "support/jackserver.h"
#include "support/logcapture.h"
#include "support/siminstrument.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using Words = std::vector<uint16_t>;
using SteadyClock = std::chrono::steady_clock;

constexpr long kWaitLimitMs = 5000;

// RtMidi 5's JACK output frees its message buffer when it is destroyed, while a process
// cycle that began before its port was closed may still be reading that buffer. Waiting a
// few cycles between closing the port and destroying the client lets that cycle end.
void letClosedPortsSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The simulated instrument behind two JACK MIDI ports. JACK's thread hands it what the
// computer sent; the test's thread lets it act on its timers (tick). One lock guards it,
// because it is single-threaded; its answers leave through its output port at once.
class JackInstrument
{
public:
    JackInstrument() : m_out(RtMidi::UNIX_JACK, "Instrument Out"), m_in(RtMidi::UNIX_JACK, "Instrument In")
    {
        m_sim.setSink([this](const uint8_t* bytes, size_t count) {
            std::vector<unsigned char> message(bytes, bytes + count);
            m_out.sendMessage(&message);
        });
        m_in.ignoreTypes(false, true, true);
        m_in.setCallback(&JackInstrument::onMessage, this);
        m_out.openVirtualPort("instrument out");
        m_in.openVirtualPort("instrument in");
    }
    ~JackInstrument()
    {
        m_in.cancelCallback();
        m_in.closePort();
        m_out.closePort();
        letClosedPortsSettle();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sim.setSink(nullptr);
    }

    void tick()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sim.tick(nowMs());
    }

    // Runs `action` on the instrument under its lock.
    void with(const std::function<void(SimInstrument&)>& action)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        action(m_sim);
    }

private:
    static void onMessage(double, std::vector<unsigned char>* message, void* self)
    {
        auto* instrument = static_cast<JackInstrument*>(self);
        std::lock_guard<std::mutex> lock(instrument->m_mutex);
        instrument->m_sim.receive(message->data(), message->size(), instrument->nowMs());
    }

    long nowMs() const
    {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - m_start).count());
    }

    const SteadyClock::time_point m_start = SteadyClock::now();
    std::mutex m_mutex;
    SimInstrument m_sim;
    RtMidiOut m_out;
    RtMidiIn m_in;
};

int findPort(const std::map<int, int>& ports, const std::function<std::string(int)>& nameOf, const std::string& part)
{
    for (const auto& entry : ports)
        if (nameOf(entry.first).find(part) != std::string::npos)
            return entry.first;
    return -1;
}

Words testSample(unsigned count, unsigned seed)
{
    Words words(count);
    for (unsigned i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>((i * 263 + seed) % 4096);
    return words;
}

class InstrumentJackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!JackServer::installed())
            GTEST_SKIP() << "jackd is not installed";
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->running()) << server->error();
        instrument = std::make_unique<JackInstrument>();
        midi = std::make_unique<MIDI>(&logger);
        const int in = findPort(midi->getInputDeviceList(), [&](int key) { return midi->getInputPortName(key); },
                                "instrument out");
        const int out = findPort(midi->getOutputDeviceList(), [&](int key) { return midi->getOutputPortName(key); },
                                 "instrument in");
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        midi->setInDeviceID(static_cast<unsigned char>(in));
        midi->setOutDeviceID(static_cast<unsigned char>(out));
        ASSERT_TRUE(midi->init());
        image = std::make_unique<Ziduz2000>(midi.get(), nullptr, &logger);
    }

    void TearDown() override
    {
        image.reset();
        if (midi) {
            midi->close();
            letClosedPortsSettle();
        }
        midi.reset();
        instrument.reset();
        server.reset();
    }

    // Calls `step` about once a millisecond, letting the instrument act in between, until
    // it returns true or the limit passes.
    bool runUntil(const std::function<bool()>& step)
    {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(kWaitLimitMs);
        while (SteadyClock::now() < deadline) {
            instrument->tick();
            if (step())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    uint32_t awaitMessage()
    {
        uint32_t type = Ziduz2000::INVALID_PACKET;
        runUntil([&] {
            image->receiveHandler();
            type = image->getReceivedMessageType();
            return image->messageComplete();
        });
        return type;
    }

    ScopedEnv api{"KARVENNA_MIDI_API", "jack"};
    Logger logger;
    LogCapture log{logger}; // kept quiet; the assertions say what went wrong
    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackInstrument> instrument;
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<Ziduz2000> image;
};

TEST_F(InstrumentJackTest, ParameterRecordCrossesBothWays)
{
    for (unsigned i = 0; i < MapRecord::kSize; ++i)
        image->m_map_ast[4][i] = static_cast<unsigned char>(0xF0 - 3 * i);
    image->updateParamBytesFromStruct();
    image->sendMapParamDump(4);
    bool arrived = runUntil([&] {
        bool same = false;
        instrument->with([&](SimInstrument& sim) {
            const auto& map = sim.memory().map(4);
            same = std::equal(map.begin(), map.end(), image->m_map_ast[4].bytes());
        });
        return same;
    });
    EXPECT_TRUE(arrived);

    MapRecord sent{};
    instrument->with([&](SimInstrument& sim) {
        for (unsigned i = 0; i < MapRecord::kSize; ++i)
            sent[i] = sim.memory().map(9)[i] = static_cast<uint8_t>(0x11 * (i % 15));
    });
    image->sendGenericDumpRequest(0x69, true);
    ASSERT_EQ(awaitMessage(), Ziduz2000::MAP_PARAM);
    EXPECT_TRUE(std::equal(sent.bytes(), sent.bytes() + MapRecord::kSize, image->m_map_ast[9].bytes()));
}

TEST_F(InstrumentJackTest, ShortSampleDumpCrossesBothWays)
{
    // Instrument to computer: header, ACK, packets each ACKed, until the length is in.
    const Words fromInstrument = testSample(250, 17);
    instrument->with([&](SimInstrument& sim) { sim.memory().loadSample(3, fromInstrument, 0xFF); });
    image->sendSampleDumpRequest(0, 3, true);
    const bool received = runUntil([&] {
        image->receiveHandler();
        if (!image->messageComplete())
            return false;
        if (image->getReceivedMessageType() == Ziduz2000::DUMP_HEADER) {
            image->sendAck(0, 0);
        } else if (image->getReceivedMessageType() == Ziduz2000::DATA_PACKET) {
            image->handleReceivedDataPacket();
            image->sendAck(0, image->packetNumber());
            return image->wordOffset() >= image->m_sample_length_words_au32[3];
        }
        return false;
    });
    ASSERT_TRUE(received);
    const unsigned short* stored = image->getSampleData(3);
    EXPECT_EQ(Words(stored, stored + fromInstrument.size()), fromInstrument);
    EXPECT_EQ(image->checksumFailureCount(), 0);
    EXPECT_EQ(image->invalidPacketCount(), 0);

    // Computer to instrument: header and packets, each waiting for the instrument's ACK.
    const Words fromImage = testSample(100, 5);
    image->setSampleData(12, fromImage.data(), 100, 31250);
    const uint32_t words = image->getSampleWords(12);
    image->sendDumpHeader(0, 12);
    ASSERT_EQ(awaitMessage(), Ziduz2000::ACK);
    for (uint32_t offset = 0; offset < words; offset += 60) {
        image->sendDataPacketBlock(image->getSampleData(12) + offset);
        ASSERT_EQ(awaitMessage(), Ziduz2000::ACK) << "packet at word " << offset;
    }
    const unsigned short* sent = image->getSampleData(12);
    instrument->with([&](SimInstrument& sim) {
        EXPECT_EQ(sim.memory().slot(12).words, Words(sent, sent + words));
        EXPECT_EQ(sim.memory().slot(12).rateCode, 0x00);
    });
}
} // namespace
