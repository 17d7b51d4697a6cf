// The image talking to the simulated instrument over a real MIDI system: a JACK server of
// the test's own, the instrument behind JACK MIDI ports of its own RtMidi clients, and
// MIDI opening those ports by index through the JACK API. A parameter record and a short
// sample dump cross in both directions, through the image's senders and receive parser.
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "support/jackmidipeer.h"
#include "support/jackserver.h"
#include "support/logcapture.h"
#include "support/parsersteps.h"
#include "support/scopedenv.h"
#include "support/siminstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using Words = std::vector<uint16_t>;
using SteadyClock = std::chrono::steady_clock;

constexpr long kWaitLimitMs = 5000;

// The simulated instrument behind two JACK MIDI ports. JACK's thread hands it what the
// computer sent; the test's thread lets it act on its timers (tick). One lock guards it,
// because it is single-threaded; its answers leave through its output port at once.
class JackInstrument
{
public:
    JackInstrument()
        : m_peer("Instrument", "instrument out", "instrument in",
                 [this](const std::vector<unsigned char>& message) { onMessage(message); })
    {
        m_sim.setSink([this](const uint8_t* bytes, size_t count) { m_peer.send(bytes, count); });
    }
    ~JackInstrument()
    {
        m_peer.close();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sim.setSink(nullptr);
    }

    ::testing::AssertionResult selectPortsOf(MIDI& midi) const { return m_peer.selectPortsOf(midi); }
    ::testing::AssertionResult awaitLink(MIDI& midi) { return m_peer.awaitLink(midi); }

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
    void onMessage(const std::vector<unsigned char>& message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sim.receive(message.data(), message.size(), nowMs());
    }

    long nowMs() const
    {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - m_start).count());
    }

    const SteadyClock::time_point m_start = SteadyClock::now();
    std::mutex m_mutex;
    SimInstrument m_sim;
    JackMidiPeer m_peer; // last: closed before the instrument it feeds goes
};

Words testSample(unsigned count, unsigned seed)
{
    Words words(count);
    for (unsigned i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>((i * 263 + seed) % 4096);
    return words;
}

class InstrumentJackTest : public JackServerTest
{
protected:
    void SetUp() override
    {
        JackServerTest::SetUp();
        if (!ready())
            return;
        instrument = std::make_unique<JackInstrument>();
        midi = std::make_unique<MIDI>(&logger);
        ASSERT_TRUE(instrument->selectPortsOf(*midi));
        ASSERT_TRUE(midi->init());
        ASSERT_TRUE(instrument->awaitLink(*midi));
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
        runUntil([&] { return takeMessageStep(*image, type); });
        return type;
    }

    ScopedEnv api{"KARVENNA_MIDI_API", "jack"};
    Logger logger;
    LogCapture log{logger}; // kept quiet; the assertions say what went wrong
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
    const bool received = runUntil([&] { return receiveDumpStep(*image, 3); });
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
