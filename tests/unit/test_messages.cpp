// The messages the image sends to the instrument, byte for byte as they leave through MIDI
// onto the loopback wire, with their log lines.
#include "support/loopbackimage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

class MessagesTest : public ::testing::Test
{
protected:
    // The image lives inside the loopback link, which also records the bytes sent on its wire and
    // the log lines.
    Ziduz2000& image() { return *link.image; }

    // A used slot with `count` words of a ramp at a rate.
    void loadSample(unsigned char slot, unsigned count, unsigned rateHz)
    {
        // The ramp words, i % 4096, stay within 12 bits.
        std::vector<unsigned short> words(count);
        for (unsigned i = 0; i < count; ++i)
            words[i] = static_cast<unsigned short>(i % 4096);
        image().setSampleData(slot, words.data(), count, rateHz);
        // forget() drops whatever the link has recorded so far, so the expectations cover only the
        // message under test.
        link.forget();
    }

    LoopbackImage link;
};

TEST_F(MessagesTest, DumpHeaderOfAThousandWordSampleAt31kHz)
{
    loadSample(2, 1000, 31250);
    // Slot 2 is logged as sample 3. The logged word count and sustain loop end are 1023, not the
    // 1000 words loaded; on the wire, 1023 is 7F 07 00, seven bits per byte, low byte first.
    image().sendDumpHeader(0, 2);

    EXPECT_EQ(hexString(link.sent()), "F0 7E 00 01 02 00 0C 00 7A 01 7F 07 00 00 00 00 7F 07 00 00 F7");
    EXPECT_EQ(link.log.lines, (Lines{"sendDumpHeader(ch:0, sample:3):", "   sample rate (raw): 00 7a 01",
                                     "          sample words:1023", "          sustain_loop_start:0",
                                     "          sustain_loop_end:1023"}));
}

TEST_F(MessagesTest, DumpHeaderPeriodFollowsTheRateCode)
{
    struct Case {
        unsigned char code;
        const char* period;
        const char* logged;
        bool warned;
    };
    // An unknown code plays at 41.667 kHz everywhere else, so its header says so too.
    const Case cases[] = {{0xFF, "00 74 03", "00 74 03", false},
                          {0x00, "00 7A 01", "00 7a 01", false},
                          {0x01, "40 3B 01", "40 3b 01", false},
                          {0x42, "40 3B 01", "40 3b 01", true}};
    // There are 5000 words in slot 9. The header gives the length as 7F 27 00 = 5119, loop start
    // 70 as 46 00 00, and loop end 4000 as 20 1F 00 (31 * 128 + 32).
    loadSample(9, 5000, 15625); // an upper-half sound: points relative to its begin_addr
    image().setSustainLoopStart(9, 70);
    image().setSustainLoopEnd(9, 4000);
    // Only the rate code changes between cases. The wire shows the period bytes in upper case and
    // the log shows them in lower case. Only 0x42 logs the warning, and it sends the same bytes as
    // code 0x01.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        image().m_sound_ast[9].sample_rate = c.code;
        // forget() in each case keeps the previous case's header and log out of the comparison.
        link.forget();
        image().sendDumpHeader(3, 9);
        EXPECT_EQ(hexString(link.sent()),
                  std::string("F0 7E 03 01 09 00 0C ") + c.period + " 7F 27 00 46 00 00 20 1F 00 00 F7");
        EXPECT_EQ(link.log.contains("          No correct sample rate!!"), c.warned);
        EXPECT_TRUE(link.log.contains(std::string("   sample rate (raw): ") + c.logged));
    }
}

TEST_F(MessagesTest, DataPacketOfSilenceMatchesTheChecksumExample)
{
    struct Case {
        unsigned char midiChannel;
        const char* channelByte;
        const char* checksum;
    };
    const Case cases[] = {{1, "00", "79"}, {16, "0F", "76"}};
    // Each 2048 word, shifted left by two, becomes 0x2000, which is sent as 40 00.
    const std::vector<unsigned short> silence(60, 2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.midiChannel));
        LoopbackImage fresh;
        fresh.midi->setChannel(c.midiChannel);
        // Five packets are sent first, so the one checked carries packet number 05; forget() then
        // drops their bytes.
        for (int i = 0; i < 5; ++i)
            fresh.image->sendDataPacketBlock(silence.data());
        fresh.forget();
        fresh.image->sendDataPacketBlock(silence.data());

        // Only the channel byte differs between the cases (00 against 0F), and the checksum
        // changes with it: 0x79 XOR 0x0F = 0x76.
        std::string expected = std::string("F0 7E ") + c.channelByte + " 02 05";
        for (int i = 0; i < 60; ++i)
            expected += " 40 00";
        expected += std::string(" ") + c.checksum + " F7";
        EXPECT_EQ(hexString(fresh.sent()), expected);
        // Sending a data packet writes no log line.
        EXPECT_TRUE(fresh.log.lines.empty());
    }
}

TEST_F(MessagesTest, DataPacketWordsAreLeftJustifiedInFourteenBits)
{
    // Each word is shifted left two places and split into two 7-bit bytes, high first. 0xFFF
    // becomes 0x3FFC, sent as 7F 7C; 0x001 gives 00 04; 0x020 becomes 0x80, sent as 01 00; 0x81F
    // becomes 0x207C, sent as 40 7C.
    std::vector<unsigned short> words(60, 0);
    words[0] = 0xFFF;
    words[1] = 0x001;
    words[2] = 0x020;
    words[3] = 0x81F;
    words[59] = 0xABC;
    image().sendDataPacketBlock(words.data());
    const ByteString packet = link.sent();
    // Five header bytes, 60 words of two bytes each, a checksum and F7 make 127 bytes.
    ASSERT_EQ(packet.size(), 127u);
    EXPECT_EQ(hexString(ByteString(packet.begin() + 5, packet.begin() + 13)), "7F 7C 00 04 01 00 40 7C");
    // The last word, 0xABC, becomes 0x2AF0, sent as 55 70, and is followed by checksum 63 and F7.
    EXPECT_EQ(hexString(ByteString(packet.begin() + 123, packet.end())), "55 70 63 F7");
}

TEST_F(MessagesTest, PacketNumberWrapsAfter127AndWordsDoneCountsSixtyAPacket)
{
    const std::vector<unsigned short> words(60, 100);
    std::vector<int> numbers;
    // Byte 4 of each packet is its packet number.
    for (int i = 0; i < 130; ++i) {
        image().sendDataPacketBlock(words.data());
        numbers.push_back(link.sent().at(4));
    }
    // The packets sent 127th and 128th carry 127 and 0, so the number runs modulo 128.
    EXPECT_EQ(std::vector<int>(numbers.begin() + 126, numbers.end()), (std::vector<int>{126, 127, 0, 1}));
    // After 130 packets the next number is 130 mod 128 = 2. The word count is 130 * 60 = 7800 and
    // does not wrap.
    EXPECT_EQ(image().packetNumber(), 2);
    EXPECT_EQ(image().wordsDone(), 130u * 60u);
}

TEST_F(MessagesTest, ShortMessagesAndRequests)
{
    struct Case {
        const char* name;
        std::function<void(Ziduz2000&)> send;
        const char* bytes;
        Lines log;
    };
    // Ack and wait log nothing. Sample requests log the channel and the sample number plus one,
    // and cancel logs the channel plus one. Selection 0x43 is logged as decimal 67, and
    // kDeleteAllMemory as 18 (0x12).
    const Case cases[] = {
        {"sample dump request", [](Ziduz2000& im) { im.sendSampleDumpRequest(0, 4, true); },
         "F0 7E 00 03 04 00 F7", {"sendSampleDumpRequest(ch:1, sample:5)"}},
        {"sample dump request ch 4", [](Ziduz2000& im) { im.sendSampleDumpRequest(3, 15, false); },
         "F0 7E 03 03 0F 00 F7", {"sendSampleDumpRequest(ch:4, sample:16)"}},
        {"ack", [](Ziduz2000& im) { im.sendAck(0, 9); }, "F0 7E 00 7F 09 F7", {}},
        {"cancel", [](Ziduz2000& im) { im.sendCancel(0, 0); }, "F0 7E 00 7D 00 F7", {"sendCancel(ch:1, packet:0)"}},
        {"wait", [](Ziduz2000& im) { im.sendWait(2, 77); }, "F0 7E 02 7C 4D F7", {}},
        {"generic dump request", [](Ziduz2000& im) { im.sendGenericDumpRequest(0x43, true); }, "F0 01 00 43 F7",
         {"sendGenericDumpRequest(selection:67)"}},
        {"delete memory", [](Ziduz2000& im) { im.sendDeleteMemory(Ziduz2000::kDeleteAllMemory); },
         "F0 01 11 7E 12 F7", {"sendDeleteMemory(18)"}},
        // Echoed bytes from a garbled packet must not put a status byte inside SysEx.
        {"echo stays 7-bit", [](Ziduz2000& im) { im.sendWait(0x81, 0xF7); }, "F0 7E 01 7C 77 F7", {}},
    };
    // In the echo case, 0x81 goes out as 01 and 0xF7 as 77, the low seven bits of each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.forget();
        c.send(image());
        EXPECT_EQ(hexString(link.sent()), c.bytes);
        EXPECT_EQ(link.log.lines, c.log);
    }
}

TEST_F(MessagesTest, DumpRequestsRememberWhatTheAnswerIsFor)
{
    // storeAnswerRequested returns the flag of the latest request. requestedSelection returns its
    // selection, or for a sample request the sample number, here 7; each request overwrites both.
    image().sendGenericDumpRequest(0x62, true);
    EXPECT_TRUE(image().storeAnswerRequested());
    EXPECT_EQ(image().requestedSelection(), 0x62);
    image().sendSampleDumpRequest(0, 7, false);
    EXPECT_FALSE(image().storeAnswerRequested());
    EXPECT_EQ(image().requestedSelection(), 7);
}

TEST_F(MessagesTest, ParameterDumpsCarryTheNibbleBytesAsTheyStand)
{
    // A different pattern per record type (0xFF - i, i * 5 and 0x80 + i) makes a dump of the wrong
    // record, or of bytes in the wrong order, fail.
    for (unsigned i = 0; i < SoundRecord::kSize; ++i)
        image().m_sound_ast[2][i] = static_cast<unsigned char>(0xFF - i);
    for (unsigned i = 0; i < PresetRecord::kSize; ++i)
        image().m_preset_ast[11][i] = static_cast<unsigned char>(i * 5);
    for (unsigned i = 0; i < MapRecord::kSize; ++i)
        image().m_map_ast[15][i] = static_cast<unsigned char>(0x80 + i);
    // Builds the pair bytes from the records; each dump is expected to carry these stored bytes
    // unchanged.
    image().updateParamBytesFromStruct();

    struct Case {
        const char* name;
        std::function<void(Ziduz2000&)> send;
        const char* prefix;
        const unsigned char* nibbles;
        std::size_t count;
        const char* logLine;
    };
    Ziduz2000& im = image();
    // The fourth byte is 0x30, 0x40 or 0x60 plus the record index; for example, preset 11 gives 4B
    // and map 15 gives 6F. The sound dump logs its index plus one, while presets and maps log the
    // index as given.
    const Case cases[] = {
        {"sound 3", [](Ziduz2000& z) { z.sendSoundParamDump(2); }, "F0 01 11 32", im.m_soundparam_au8[2],
         Ziduz2000::kSoundParamBytes, "sendSoundParamDump(3)"},
        {"preset 3", [](Ziduz2000& z) { z.sendPresetParamDump(2); }, "F0 01 11 42", im.m_presetparam_au8[2],
         Ziduz2000::kPresetParamBytes, "sendPresetParamDump(2)"},
        {"map 3", [](Ziduz2000& z) { z.sendMapParamDump(2); }, "F0 01 11 62", im.m_mapparam_au8[2],
         Ziduz2000::kMapParamBytes, "sendMapParamDump(2)"},
        {"preset 12", [](Ziduz2000& z) { z.sendPresetParamDump(11); }, "F0 01 11 4B", im.m_presetparam_au8[11],
         Ziduz2000::kPresetParamBytes, "sendPresetParamDump(11)"},
        {"map 16", [](Ziduz2000& z) { z.sendMapParamDump(15); }, "F0 01 11 6F", im.m_mapparam_au8[15],
         Ziduz2000::kMapParamBytes, "sendMapParamDump(15)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.forget();
        c.send(im);
        // The expected bytes are the prefix, the stored pair bytes and F7, compared as hex strings
        // so a mismatch prints readably.
        const ByteString expected = concat({hexBytes(c.prefix), ByteString(c.nibbles, c.nibbles + c.count), {0xF7}});
        EXPECT_EQ(hexString(link.sent()), hexString(expected));
        ASSERT_FALSE(link.log.lines.empty());
        EXPECT_EQ(link.log.lines[0], c.logLine);
    }
}

TEST_F(MessagesTest, SoundDumpLogsTheSoundsPointsAndLoops)
{
    loadSample(0, 3000, 15625);
    loadSample(8, 100, 41667);
    // Sound 8 gets the sustain loop bit directly in sample_status and the release loop through
    // setReleaseLoopActive; each then appears as an "activated" line.
    image().m_sound_ast[8].sample_status |= SoundRecord::kSustainLoopOn;
    image().setReleaseLoopActive(8, true);
    image().setEndPoint(8, 90);
    link.forget();

    image().sendSoundParamDump(8);
    EXPECT_EQ(link.log.lines,
              (Lines{"sendSoundParamDump(9)", "   start adr: 0x020000", "   start point: 0", "   end point: 90",
                     "   sustain loop start: 0", "   sustain loop end: 1023", "   release loop start: 0",
                     "   release loop end: 1023", "   samstat: 0x33", "   samplerate: 1", "   sustain loop activated",
                     "   release loop activated"}));
    // The 157 bytes are the four-byte prefix, 152 pair bytes and F7.
    EXPECT_EQ(link.sent().size(), 157u);
}

TEST_F(MessagesTest, RecordsAndSlotsThatDoNotExistSendNothing)
{
    // Index 16 for sounds, maps and dump headers, and index 12 for presets, lie past the last
    // record. Each call must send nothing and log a single "does not exist" line.
    const std::function<void(Ziduz2000&)> sends[] = {
        [](Ziduz2000& im) { im.sendSoundParamDump(16); }, [](Ziduz2000& im) { im.sendPresetParamDump(12); },
        [](Ziduz2000& im) { im.sendMapParamDump(16); }, [](Ziduz2000& im) { im.sendDumpHeader(0, 16); }};
    for (const auto& send : sends) {
        link.forget();
        send(image());
        EXPECT_TRUE(link.sent().empty());
        ASSERT_EQ(link.log.lines.size(), 1u);
        EXPECT_NE(link.log.lines[0].find("does not exist -> not sent"), std::string::npos);
    }
}

TEST_F(MessagesTest, PanicIsNoteFortyOnAndOffOnTheConfiguredChannel)
{
    // Channel 10 gives status nibble 9. Two note-on messages (99 28 01) are followed by two
    // note-off messages (89 28 01), for note 0x28 = 40 at velocity 1.
    link.midi->setChannel(10);
    image().sendPanic();
    EXPECT_EQ(hexString(link.sent()), "99 28 01 99 28 01 89 28 01 89 28 01");
}

// A job must see only answers to its latest message.
TEST_F(MessagesTest, EverySenderButWaitAndPanicForgetsTheLastAnswer)
{
    loadSample(0, 100, 31250);
    const std::vector<unsigned short> words(60, 0);
    struct Case {
        const char* name;
        std::function<void(Ziduz2000&)> send;
        bool forgets;
    };
    const Case cases[] = {
        {"header", [](Ziduz2000& im) { im.sendDumpHeader(0, 0); }, true},
        {"packet", [&](Ziduz2000& im) { im.sendDataPacketBlock(words.data()); }, true},
        {"sample request", [](Ziduz2000& im) { im.sendSampleDumpRequest(0, 0, true); }, true},
        {"ack", [](Ziduz2000& im) { im.sendAck(0, 0); }, true},
        {"cancel", [](Ziduz2000& im) { im.sendCancel(0, 0); }, true},
        {"generic request", [](Ziduz2000& im) { im.sendGenericDumpRequest(0, false); }, true},
        {"sound", [](Ziduz2000& im) { im.sendSoundParamDump(0); }, true},
        {"preset", [](Ziduz2000& im) { im.sendPresetParamDump(0); }, true},
        {"map", [](Ziduz2000& im) { im.sendMapParamDump(0); }, true},
        {"delete", [](Ziduz2000& im) { im.sendDeleteMemory(0x12); }, true},
        {"wait", [](Ziduz2000& im) { im.sendWait(0, 0); }, false},
        {"panic", [](Ziduz2000& im) { im.sendPanic(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first receives a complete message, which getReceivedMessageType reports as
        // NACK.
        ASSERT_TRUE(link.feed(hexBytes("F0 7E 00 7E 01 F7")));
        image().receiveHandler();
        ASSERT_TRUE(image().messageComplete());
        // Every sender except wait and panic must clear that message, leaving messageComplete
        // false and the type INVALID_PACKET. Wait and panic keep the NACK.
        c.send(image());
        EXPECT_EQ(image().messageComplete(), !c.forgets);
        EXPECT_EQ(image().getReceivedMessageType(), c.forgets ? Ziduz2000::INVALID_PACKET : Ziduz2000::NACK);
    }
}

TEST_F(MessagesTest, NothingLeavesWhileTheBurstInterfaceIsSelected)
{
    loadSample(0, 100, 31250);
    // With MIDI deselected, every sender below runs, panic included, yet the wire must count no
    // send attempt at all.
    link.midi->setUseMIDI(false);
    const std::vector<unsigned short> words(60, 0);
    image().sendDumpHeader(0, 0);
    image().sendDataPacketBlock(words.data());
    image().sendSampleDumpRequest(0, 0, true);
    image().sendAck(0, 0);
    image().sendCancel(0, 0);
    image().sendWait(0, 0);
    image().sendGenericDumpRequest(0, true);
    image().sendSoundParamDump(0);
    image().sendPresetParamDump(0);
    image().sendMapParamDump(0);
    image().sendDeleteMemory(0x12);
    image().sendPanic();
    EXPECT_EQ(link.wire->sendAttempts(), 0);
}
} // namespace
