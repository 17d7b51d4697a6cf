// The image's senders and receive parser against the simulated instrument, through a real
// MIDI object, its input ring and the loopback wire, on a manual clock: sample dumps and
// parameter records cross intact, and the damage the instrument's link does is repaired
// or reported.
#include "core/image/ziduz2000.h"
#include "support/parsersteps.h"
#include "support/simlinkedimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
using Words = std::vector<uint16_t>;

Words testSample(unsigned count)
{
    Words words(count);
    for (unsigned i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>((i * 149 + 7) % 4096);
    return words;
}

class InstrumentLinkTest : public ::testing::Test, protected SimLinkedImage
{
protected:
    void SetUp() override { ASSERT_TRUE(midi->init()); } // true at once when the ports are open

    // What a receiving job does with the parser: ACK the header and every data packet,
    // store the packets' words, stop when the announced length has arrived.
    bool receiveDump(unsigned char slot)
    {
        image->sendSampleDumpRequest(0, slot, true);
        return link.runUntil([&] { return receiveDumpStep(*image, slot); }, 10000);
    }

    // Waits for the instrument's handshake to the last message sent.
    uint32_t awaitHandshake()
    {
        uint32_t type = Ziduz2000::INVALID_PACKET;
        link.runUntil([&] { return takeMessageStep(*image, type); }, 1000);
        return type;
    }

    Words imageWords(unsigned char slot, std::size_t count) const
    {
        const unsigned short* words = image->getSampleData(slot);
        return Words(words, words + count);
    }
};

TEST_F(InstrumentLinkTest, SampleDumpFromTheInstrumentStoresIdenticalWords)
{
    struct Case {
        const char* name;
        SimSendFaults faults;
        int checksumFailures;
    };
    auto faults = [](auto change) {
        SimSendFaults f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"clean", SimSendFaults{}, 0},
        {"header without F0 7E ch", faults([](SimSendFaults& f) { f.headerDamage = SimHeaderDamage::LostPrefix; }), 0},
        {"header without channel", faults([](SimSendFaults& f) { f.headerDamage = SimHeaderDamage::LostChannel; }), 0},
        {"packet without 7E ch", faults([](SimSendFaults& f) { f.lostPrefixPacket = 3; }), 0},
        {"stray bytes", faults([](SimSendFaults& f) { f.strayBefore = {{-1, {0x12, 0x34}}, {2, {0x55, 0xF7}}}; }), 0},
        {"bad checksum", faults([](SimSendFaults& f) { f.badChecksumPacket = 2; }), 1},
    };
    const Words sample = testSample(1000);
    instrument.memory().loadSample(5, sample, 0x00);
    instrument.setChannel(3); // the rebuilt packet's checksum was made with this channel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instrument.setSendFaults(c.faults);
        const int failuresBefore = image->checksumFailureCount();
        image->clear();

        ASSERT_TRUE(receiveDump(5)) << instrument.transcript().toString();
        EXPECT_EQ(image->m_sample_length_words_au32[5], 1000u);
        EXPECT_EQ(imageWords(5, 1000), sample);
        EXPECT_EQ(image->checksumFailureCount() - failuresBefore, c.checksumFailures);
        EXPECT_EQ(image->invalidPacketCount(), 0);
    }
}

TEST_F(InstrumentLinkTest, OverlongPacketFromTheInstrumentIsNotStored)
{
    SimSendFaults faults;
    faults.overlongPacket = 4;
    faults.overlongExtraBytes = 256; // 382 bytes: a full packet's length modulo 256
    instrument.setSendFaults(faults);
    const Words sample = testSample(600);
    instrument.memory().loadSample(2, sample, 0x01);

    EXPECT_FALSE(receiveDump(2)); // one packet short of the announced length
    EXPECT_EQ(image->invalidPacketCount(), 1);
    EXPECT_EQ(imageWords(2, 240), Words(sample.begin(), sample.begin() + 240));
    EXPECT_EQ(imageWords(2, 300)[240], sample[300]); // packet 5 moved up in place of packet 4
}

TEST_F(InstrumentLinkTest, SampleDumpToTheInstrumentArrivesIdentical)
{
    const Words sample = testSample(1000);
    image->setSampleData(7, sample.data(), 1000, 41667);
    const uint32_t words = image->getSampleWords(7); // whole blocks: 1023

    image->sendDumpHeader(0, 7);
    ASSERT_EQ(awaitHandshake(), Ziduz2000::ACK);
    for (uint32_t offset = 0; offset < words; offset += 60) {
        image->sendDataPacketBlock(image->getSampleData(7) + offset);
        ASSERT_EQ(awaitHandshake(), Ziduz2000::ACK) << "packet at word " << offset;
    }

    EXPECT_EQ(instrument.memory().slot(7).words, imageWords(7, words));
    EXPECT_EQ(instrument.memory().slot(7).rateCode, 0x01);
    EXPECT_EQ(instrument.transcript().count(SimDirection::FromInstrument, SimMsg::Nak), 0u);
}

TEST_F(InstrumentLinkTest, ParameterRecordsCrossBothWays)
{
    for (unsigned i = 0; i < 22; ++i)
        instrument.memory().map(3)[i] = static_cast<uint8_t>(0xC0 + i);
    for (unsigned i = 0; i < 76; ++i)
        instrument.memory().sound(11)[i] = static_cast<uint8_t>(3 * i + 1);

    image->sendGenericDumpRequest(0x63, true);
    ASSERT_EQ(awaitHandshake(), Ziduz2000::MAP_PARAM);
    image->sendGenericDumpRequest(11, true); // the answer carries the bare sound number
    ASSERT_EQ(awaitHandshake(), Ziduz2000::SOUND_PARAM);
    const auto& map = instrument.memory().map(3);
    const auto& sound = instrument.memory().sound(11);
    EXPECT_TRUE(std::equal(map.begin(), map.end(), image->m_map_ast[3].bytes()));
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), image->m_sound_ast[11].bytes()));

    for (unsigned i = 0; i < PresetRecord::kSize; ++i)
        image->m_preset_ast[9][i] = static_cast<unsigned char>(0xFF - 2 * i);
    image->updateParamBytesFromStruct();
    image->sendPresetParamDump(9);
    link.advance(10);
    const auto& preset = instrument.memory().preset(9);
    EXPECT_TRUE(std::equal(preset.begin(), preset.end(), image->m_preset_ast[9].bytes()));
}
} // namespace
