// The simulated instrument behind the program's own MIDI transport: messages sent through
// MIDI reach it, and its answers land in MIDI's input ring, paced by the wire when asked.
#include "support/simlinkedimage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

class SimLinkTest : public ::testing::Test, protected SimLinkedImage
{
protected:
    void SetUp() override { ASSERT_TRUE(midi->init()); } // true at once when the ports are open

    void send(const Bytes& message) { midi->sendMIDIPacket(message.data(), static_cast<unsigned char>(message.size())); }

    Bytes drain()
    {
        Bytes received;
        while (midi->dataAvailable())
            received.push_back(midi->getDataByte());
        return received;
    }
};

TEST_F(SimLinkTest, RequestSentThroughMidiIsAnsweredIntoTheInputRing)
{
    for (uint8_t i = 0; i < 47; ++i)
        instrument.memory().preset(3)[i] = static_cast<uint8_t>(0xF0 - i);
    send({0xF0, 0x01, 0x00, 0x43, 0xF7});

    Bytes expected{0xF0, 0x01, 0x11, 0x43};
    for (uint8_t i = 0; i < 47; ++i) {
        const uint8_t b = static_cast<uint8_t>(0xF0 - i);
        expected.push_back(b & 0x0F);
        expected.push_back((b >> 1) & 0x78);
    }
    expected.push_back(0xF7);
    EXPECT_EQ(drain(), expected);
}

TEST_F(SimLinkTest, PacedAnswerReachesTheRingOnlyOnceItHasCrossed)
{
    instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    send({0xF0, 0x01, 0x00, 0x60, 0xF7}); // arrives at 1.6 ms; 49 bytes back take 15.68 ms
    clock.advance(17);
    link.pump();
    EXPECT_TRUE(drain().empty());
    clock.advance(1);
    link.pump();
    EXPECT_EQ(drain().size(), 49u);
}

TEST_F(SimLinkTest, AnswersToAClosedInputAreLost)
{
    wire->closeInput();
    send({0xF0, 0x01, 0x00, 0x00, 0xF7});
    EXPECT_EQ(link.lostMessages(), 1);
}

TEST_F(SimLinkTest, SampleDumpThroughTheRingGivesIdenticalWords)
{
    std::vector<uint16_t> words(1000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>((i * 40503u) & 0x0FFF);
    instrument.memory().loadSample(6, words, 0x01);

    // The computer's side, through MIDI: every message read from the ring is acknowledged
    // at once, a millisecond at a time, unpaced and at wire speed.
    for (uint32_t rate : {0u, SimWire::kMidiBytesPerSecond}) {
        SCOPED_TRACE(rate);
        instrument.setWireRate(rate);
        const uint8_t channel = midi->getChannel() - 1;
        send({0xF0, 0x7E, 0x00, 0x03, 0x06, 0x00, 0xF7});

        Bytes message;
        uint32_t announced = 0;
        std::vector<uint16_t> received;
        for (int step = 0; step < 100000 && !(announced && !instrument.sendingDump()); ++step) {
            clock.advance(1);
            link.pump();
            for (const uint8_t b : drain()) {
                if (b == 0xF0)
                    message.clear();
                message.push_back(b);
                if (b != 0xF7)
                    continue;
                uint8_t packet = 0;
                if (message.size() == 21 && message[3] == 0x01) {
                    announced = message[10] | message[11] << 7 | message[12] << 14;
                } else if (message.size() == 127 && message[3] == 0x02) {
                    for (size_t i = 5; i < 125; i += 2)
                        received.push_back(static_cast<uint16_t>(message[i] << 5 | message[i + 1] >> 2));
                    packet = message[4];
                }
                send({0xF0, 0x7E, channel, 0x7F, packet, 0xF7});
            }
        }
        EXPECT_FALSE(instrument.sendingDump());
        ASSERT_EQ(announced, 1000u);
        ASSERT_GE(received.size(), 1000u);
        received.resize(1000);
        EXPECT_EQ(received, words);
    }
}

} // namespace
