// The receive parser: byte streams from the instrument arrive in MIDI's input ring over
// the loopback wire, and each receiveHandler call must take at most one message,
// classify it, repair what the link is known to damage, and store what was asked for.
#include "support/loopbackimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;
using Words = std::vector<unsigned short>;

// Messages as the instrument sends them, built here from the message formats.
ByteString dataPacket(unsigned char channel, unsigned char packet, const Words& words, bool whole = true)
{
    // Word bytes start at index 5. Each 12-bit word is split into its high 7 bits and its low 5
    // bits shifted left by 2: 1234 becomes 0x26, 0x48.
    ByteString out{0xF0, 0x7E, channel, 0x02, packet};
    for (unsigned short w : words) {
        out.push_back(static_cast<unsigned char>(w >> 5));
        out.push_back(static_cast<unsigned char>((w & 0x1F) << 2));
    }
    // With padding, the checksum lands at index 125 and F7 at 126. Sixty words fill indices 5..124
    // exactly; ten unpadded words put F7 at 26.
    if (whole)
        out.resize(125, 0x00);
    // XOR of every byte after F0, ending with the last word or pad byte.
    unsigned char sum = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
        sum ^= out[i];
    out.push_back(sum);
    out.push_back(0xF7);
    return out;
}

Words ramp(unsigned count, unsigned first)
{
    Words words(count);
    // Steps of 37 modulo 4096 keep each word within 12 bits: `ramp(3, 4090)` gives 4090, 31, 68.
    for (unsigned i = 0; i < count; ++i)
        words[i] = static_cast<unsigned short>((first + 37 * i) % 4096);
    return words;
}

// The same packet after the link lost its 7E and channel byte.
ByteString withoutPrefix(ByteString packet)
{
    // Erases indices 1 and 2, so F7 moves from 126 to 124 and the checksum still covers the real
    // channel. The receiver reinserts 7E with channel 00 and must still accept the checksum.
    packet.erase(packet.begin() + 1, packet.begin() + 3);
    return packet;
}

ByteString header(const char* sampleAndBits, const char* period, const char* lengthAndLoops)
{
    // Lengths and loop points are 7-bit groups, lowest first: 52 09 00 is 0x52 + 0x09·128 = 1234,
    // and 20 01 00 is 160.
    return concat({hexBytes("F0 7E 00 01"), hexBytes(sampleAndBits), hexBytes(period), hexBytes(lengthAndLoops),
                   hexBytes("00 F7")});
}

// A record of `size` bytes in nibble pairs: F0 01 11 number, pairs, F7.
ByteString recordDump(unsigned char number, std::size_t size, unsigned char seed)
{
    // A map takes 22 bytes, a preset 47 and a sound 76; the classification cases show that 23
    // bytes match no record.
    ByteString out{0xF0, 0x01, 0x11, number};
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(seed + 11 * i);
        out.push_back(b & 0x0F);
        // Keeps the high nibble shifted left by 3, so a decode of low | high << 1 gives the byte
        // back: 0xAB gives 0x0B, 0x50.
        out.push_back((b >> 1) & 0x78);
    }
    out.push_back(0xF7);
    return out;
}

class ReceiveTest : public ::testing::Test
{
protected:
    Ziduz2000& image() { return *link.image; }

    // Feeds the bytes and makes one receiveHandler call.
    void receive(const ByteString& bytes)
    {
        ASSERT_TRUE(link.feed(bytes));
        // Each call takes at most one message from the ring.
        image().receiveHandler();
    }

    // Feeds one message and makes the calls a receiving job would make for it.
    void receivePacket(const ByteString& packet)
    {
        receive(packet);
        ASSERT_EQ(image().getReceivedMessageType(), Ziduz2000::DATA_PACKET);
        // The packet is classified first; its words are stored only by this separate call.
        image().handleReceivedDataPacket();
    }

    Words slotWords(unsigned char slot, std::size_t from, std::size_t count)
    {
        // Reads from the slot's start, so `from` and `count` must stay within the slot.
        const unsigned short* words = image().getSampleData(slot);
        return Words(words + from, words + from + count);
    }

    // `feed` puts bytes into MIDI's input ring, `log` holds the image's log lines, and `sent`
    // holds what the image wrote. The tests call `forget` before a step whose log or sent bytes
    // they then check.
    LoopbackImage link;
};

// ---- Classification --------------------------------------------------------------------------

struct ClassifyCase {
    const char* name;
    ByteString stream;
    uint32_t type;
    bool complete;
    int invalid;           // change of the invalid-packet counter
    int checksumFailures;  // change of the checksum-failure counter
    const char* logLine;   // a line that must be logged; null: nothing may be logged
};

std::vector<ClassifyCase> classifyCases()
{
    // Sixty words fill a packet, so its F7 sits at 126.
    const ByteString packet = dataPacket(0x05, 0x03, ramp(60, 100));
    ByteString badChecksum = packet;
    // Flips one bit of the checksum byte and leaves the words intact.
    badChecksum[125] ^= 0x01;
    ByteString overlong = packet; // a lost F7 and F0: 256 more bytes, length 382 = 126 mod 256
    // With F7 at 382, a length kept in 8 bits would read as 126, the length of a whole packet. The
    // expected log shows the full position instead.
    overlong.insert(overlong.begin() + 100, 256, 0x11);
    ByteString slightlyLong = packet;
    // F7 at 136 is too long without wrapping to 126.
    slightlyLong.insert(slightlyLong.begin() + 100, 10, 0x11);
    ByteString fixedButWrong = withoutPrefix(packet);
    // Byte 123 is the checksum once two bytes are erased. Trying channels 0..15 changes only the
    // low 4 bits of the XOR, so no channel can make up for a flipped 0x40.
    fixedButWrong[123] ^= 0x40; // matches no channel 0..15
    // The nine length and loop bytes shared by the header cases.
    const char* headerTail = "7F 07 00 00 00 00 7F 07 00";

    using Z = Ziduz2000;
    // The expected log line only has to appear in the log. For cases that give none, the log must
    // stay empty.
    return {
        {"ack", hexBytes("F0 7E 00 7F 05 F7"), Z::ACK, true, 0, 0, nullptr},
        {"ack with a stray byte", hexBytes("F0 7E 00 7F 05 11 F7"), Z::INVALID_PACKET, true, 1, 0,
         " INVALID PACKET length 6"},
        {"nack", hexBytes("F0 7E 00 7E 05 F7"), Z::NACK, true, 0, 0, "NACK received"},
        {"cancel", hexBytes("F0 7E 00 7D 05 F7"), Z::CANCEL, true, 0, 0, "CANCEL received"},
        {"wait", hexBytes("F0 7E 00 7C 05 F7"), Z::WAIT, true, 0, 0, "WAIT received"},
        {"sample dump request", hexBytes("F0 7E 00 03 02 00 F7"), Z::DUMP_REQ, true, 0, 0, "DUMP_REQ received"},
        {"generic dump request", hexBytes("F0 01 00 43 F7"), Z::GENERIC_DUMP_REQ, true, 0, 0,
         "GENERIC_DUMP_REQ received"},
        {"dump header", header("02 00 0C", "00 7A 01", headerTail), Z::DUMP_HEADER, true, 0, 0, "DUMP_HEADER received"},
        {"dump header without F0 7E ch", hexBytes("01 02 00 0C 00 7A 01 7F 07 00 00 00 00 7F 07 00 00 F7"),
         Z::DUMP_HEADER, true, 0, 0, "!!! DUMP_HEADER corrupted -> fix !!!"},
        {"dump header without its channel", hexBytes("F0 7E 01 05 00 0C 00 7A 01 7F 07 00 00 00 00 7F 07 00 00 F7"),
         Z::DUMP_HEADER, true, 0, 0, "!!! DUMP_HEADER corrupted -> fix !!!"},
        {"map dump", recordDump(0x63, 22, 1), Z::MAP_PARAM, true, 0, 0, "MAP_PARAM received"},
        {"preset dump", recordDump(0x42, 47, 2), Z::PRESET_PARAM, true, 0, 0, "PRESET_PARAM received"},
        {"sound dump", recordDump(0x05, 76, 3), Z::SOUND_PARAM, true, 0, 0, "SOUND_PARAM received"},
        {"record dump of no known length", recordDump(0x63, 23, 1), Z::INVALID_PACKET, true, 1, 0,
         "****INVALID PACKET received"},
        {"data packet", packet, Z::DATA_PACKET, true, 0, 0, nullptr},
        {"short data packet", dataPacket(0x05, 0x03, ramp(10, 7), false), Z::DATA_PACKET, true, 0, 0, nullptr},
        {"data packet with a bad checksum", badChecksum, Z::DATA_PACKET, true, 0, 1,
         "!!! DATA_PACKET 3 checksum error -> words kept !!!"},
        {"data packet without 7E ch", withoutPrefix(packet), Z::DATA_PACKET, true, 0, 0, " !!! fixed data packet !!!"},
        {"rebuilt packet matching no channel", fixedButWrong, Z::DATA_PACKET, true, 0, 1, "checksum error"},
        {"data packet 10 bytes too long", slightlyLong, Z::INVALID_PACKET, true, 1, 0,
         "DATA_PACKET too long (F7 at 136) -> invalid"},
        {"data packet 256 bytes too long", overlong, Z::INVALID_PACKET, true, 1, 0,
         "DATA_PACKET too long (F7 at 382) -> invalid"},
        {"unknown message", hexBytes("F0 43 10 F7"), Z::INVALID_PACKET, true, 1, 0, "****INVALID PACKET received"},
        {"F0 in mid-message restarts", hexBytes("F0 7E 00 7F F0 7E 00 7E 03 F7"), Z::NACK, true, 0, 0, "NACK received"},
        {"lone F7, then a message in the same call", hexBytes("F7 F0 7E 00 7D 01 F7"), Z::CANCEL, true, 0, 0,
         "broken sysex frame -> skip"},
        {"stray bytes up to F7, then a message", hexBytes("12 34 F7 F0 7E 00 7F 01 F7"), Z::ACK, true, 0, 0,
         "broken sysex frame -> skip"},
    };
}

TEST_F(ReceiveTest, EveryKindOfMessageIsClassifiedInOneCall)
{
    for (const ClassifyCase& c : classifyCases()) {
        SCOPED_TRACE(c.name);
        // One image serves all cases and its counters add up, so each case checks only its own
        // change.
        const int invalidBefore = image().invalidPacketCount();
        const int failuresBefore = image().checksumFailureCount();
        link.forget();
        receive(c.stream);
        EXPECT_EQ(image().getReceivedMessageType(), c.type);
        EXPECT_EQ(image().messageComplete(), c.complete);
        EXPECT_EQ(image().invalidPacketCount() - invalidBefore, c.invalid);
        EXPECT_EQ(image().checksumFailureCount() - failuresBefore, c.checksumFailures);
        if (c.type == Ziduz2000::DATA_PACKET) {
            // The flag is read only after a data packet, where it must agree with the counter.
            EXPECT_EQ(image().lastPacketChecksumFailed(), c.checksumFailures > 0);
        }
        if (c.logLine) {
            EXPECT_TRUE(link.log.contains(c.logLine)) << "log has " << link.log.lines.size() << " lines";
        } else {
            EXPECT_EQ(link.log.lines, Lines{});
        }
        EXPECT_TRUE(link.sent().empty()); // nothing answers without the RX handshake
        // Even with stray bytes or a broken frame ahead of the message, the one call must drain
        // the whole stream.
        EXPECT_FALSE(link.midi->dataAvailable());
    }
}

// The length is the index of F7 counted from F0. A rebuilt packet counts 126, as if its two lost
// bytes were still there.
TEST_F(ReceiveTest, DataPacketLengthIsThePositionOfF7)
{
    struct Case {
        const char* name;
        ByteString packet;
        int length;
    };
    const Case cases[] = {
        {"full", dataPacket(0, 0, ramp(60, 1)), 126},
        {"ten words", dataPacket(0, 0, ramp(10, 1), false), 26},
        {"rebuilt", withoutPrefix(dataPacket(3, 0, ramp(60, 1))), 126},
        {"no words", dataPacket(0, 0, {}, false), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receive(c.packet);
        EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::DATA_PACKET);
        EXPECT_EQ(image().lastPacketLength(), c.length);
    }
}

// Log layout: the type line, the length line, then each byte before F7 in lower-case hex, indented
// by three spaces.
TEST_F(ReceiveTest, InvalidMessageIsLoggedByteByByte)
{
    receive(hexBytes("F0 7E 00 7F 05 11 F7"));
    EXPECT_EQ(link.log.lines, (Lines{"****INVALID PACKET received", " INVALID PACKET length 6", "   0xf0", "   0x7e",
                                     "   0x00", "   0x7f", "   0x05", "   0x11"}));
}

TEST_F(ReceiveTest, BrokenFrameAloneCompletesNothingAndKeepsTheLastType)
{
    receive(hexBytes("F0 7E 00 7E 01 F7"));
    ASSERT_EQ(image().getReceivedMessageType(), Ziduz2000::NACK);
    link.forget();
    // An F7 with no F0 before it ends nothing: the type stays NACK and the invalid counter does
    // not move.
    receive(hexBytes("F7"));
    EXPECT_FALSE(image().messageComplete());
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::NACK);
    EXPECT_EQ(image().invalidPacketCount(), 0);
    EXPECT_EQ(link.log.lines, Lines{"broken sysex frame -> skip"});
}

// A short frame must be judged by its own bytes, not by an older message behind it.
TEST_F(ReceiveTest, ShortFrameIsNotTakenForTheDataPacketBeforeIt)
{
    receive(dataPacket(0, 1, ramp(60, 1)));
    ASSERT_EQ(image().getReceivedMessageType(), Ziduz2000::DATA_PACKET);
    // F7 at 2 fits no message. The result must come from these three bytes, not from the 127-byte
    // packet received just before.
    receive(hexBytes("F0 7E F7"));
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::INVALID_PACKET);
    EXPECT_EQ(image().invalidPacketCount(), 1);
}

TEST_F(ReceiveTest, AtMostOneMessageIsTakenPerCall)
{
    // Two whole messages sit in the ring, and each call must take only the next one.
    ASSERT_TRUE(link.feed(hexBytes("F0 7E 00 7F 01 F7 F0 7E 00 7E 02 F7")));
    const uint32_t expected[] = {Ziduz2000::ACK, Ziduz2000::NACK};
    for (uint32_t type : expected) {
        image().receiveHandler();
        EXPECT_TRUE(image().messageComplete());
        EXPECT_EQ(image().getReceivedMessageType(), type);
    }
    // The ring is empty by now, so this call completes nothing.
    image().receiveHandler();
    EXPECT_FALSE(image().messageComplete());
}

TEST_F(ReceiveTest, MessageSplitAcrossCallsCompletesWithItsLastByte)
{
    const ByteString packet = dataPacket(2, 9, ramp(60, 5));
    // A split of 126 leaves only the F7 for the second call; a split of 1 leaves the rest of the
    // packet after F0.
    for (std::size_t split : {std::size_t(1), std::size_t(4), std::size_t(63), std::size_t(126)}) {
        SCOPED_TRACE(split);
        // Clears the packet the previous pass completed. Until the next message completes, the
        // type reads `INVALID_PACKET`.
        image().resetRx();
        receive(ByteString(packet.begin(), packet.begin() + split));
        EXPECT_FALSE(image().messageComplete());
        EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::INVALID_PACKET);
        receive(ByteString(packet.begin() + split, packet.end()));
        EXPECT_TRUE(image().messageComplete());
        EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::DATA_PACKET);
        EXPECT_FALSE(image().lastPacketChecksumFailed());
    }
}

TEST_F(ReceiveTest, FlushDropsAPartlyAssembledMessage)
{
    receive(hexBytes("F0 7E 00 7F"));
    // Drops the four bytes taken so far, so "05 F7" becomes stray bytes ending in F7, that is, a
    // broken frame.
    image().flushRX();
    receive(hexBytes("05 F7"));
    EXPECT_FALSE(image().messageComplete());
    EXPECT_TRUE(link.log.contains("broken sysex frame -> skip"));
}

TEST_F(ReceiveTest, ResetForgetsTheLastMessage)
{
    receive(hexBytes("F0 7E 00 7D 01 F7"));
    image().resetRx();
    EXPECT_FALSE(image().messageComplete());
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::INVALID_PACKET);
}

// ---- Repairs and the checksum ------------------------------------------------------------------

// The rebuilt packet carries channel byte 00, but its checksum was made with the real one.
TEST_F(ReceiveTest, RebuiltPacketPassesItsChecksumOnEveryChannel)
{
    // The packet was built on each channel but arrives without its channel byte; it must pass on
    // every one.
    for (unsigned char channel = 0; channel < 16; ++channel) {
        SCOPED_TRACE(int(channel));
        receive(withoutPrefix(dataPacket(channel, 0x44, ramp(60, channel))));
        EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::DATA_PACKET);
        EXPECT_FALSE(image().lastPacketChecksumFailed());
    }
    EXPECT_EQ(image().checksumFailureCount(), 0);
}

TEST_F(ReceiveTest, RepairedHeaderIsStoredLikeAWholeOne)
{
    struct Case {
        const char* name;
        ByteString stream;
    };
    const Case cases[] = {
        {"whole", hexBytes("F0 7E 00 01 05 00 0C 00 7A 01 52 09 00 10 00 00 20 01 00 00 F7")},
        {"without F0 7E ch", hexBytes("01 05 00 0C 00 7A 01 52 09 00 10 00 00 20 01 00 00 F7")},
        {"without channel", hexBytes("F0 7E 01 05 00 0C 00 7A 01 52 09 00 10 00 00 20 01 00 00 F7")},
        // The header of sample 3 without its channel byte has the data-packet code where
        // a packet has it; its length tells it apart.
        {"without channel, sample 3", hexBytes("F0 7E 01 02 00 0C 00 7A 01 52 09 00 10 00 00 20 01 00 00 F7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case asks for slot 4 and fills it with 999 first, so a stored 1234 shows that the
        // header landed in the requested slot.
        image().sendSampleDumpRequest(0, 4, true);
        image().m_sample_length_words_au32[4] = 999;
        link.forget();
        receive(c.stream);
        EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::DUMP_HEADER);
        EXPECT_EQ(image().m_sample_length_words_au32[4], 1234u);
        EXPECT_TRUE(link.log.contains("    sample words: 1234"));
        EXPECT_TRUE(link.log.contains("    sustain loop start: 16"));
        EXPECT_TRUE(link.log.contains("    sustain loop end: 160"));
        // The same four lines in every case show that the repaired header was decoded like a whole
        // one.
        EXPECT_TRUE(link.log.contains("    sample rate: 31.250kHz"));
    }
}

// ---- Storing what arrived ------------------------------------------------------------------------

TEST_F(ReceiveTest, HeaderStoresLengthAndRewindsOnlyWhenAsked)
{
    const ByteString announce1234 = hexBytes("F0 7E 00 01 05 00 0C 00 7A 01 52 09 00 00 00 00 00 00 00 00 F7");
    for (bool store : {true, false}) {
        SCOPED_TRACE(store);
        image().sendSampleDumpRequest(0, 6, true);
        // The first round sets the word offset to 60 with one packet, so the second round can show
        // whether the header rewinds it.
        receive(announce1234);
        receivePacket(dataPacket(0, 0, ramp(60, 0))); // word offset now 60
        image().m_sample_length_words_au32[6] = 999;

        // With `store` false, the second header keeps both the 999 and the offset of 60 and logs
        // no length.
        image().sendSampleDumpRequest(0, 6, store);
        link.forget();
        receive(announce1234);
        EXPECT_EQ(image().m_sample_length_words_au32[6], store ? 1234u : 999u);
        EXPECT_EQ(image().wordOffset(), store ? 0u : 60u);
        // The handler's name and the sample line come right after the log's first line.
        EXPECT_EQ(link.log.lines.at(1), "handleReceivedDumpHeader()");
        EXPECT_EQ(link.log.lines.at(2), "    sample: 7");
        EXPECT_EQ(link.log.contains("    sample words:"), store);
    }
}

TEST_F(ReceiveTest, HeaderRateIsLoggedByItsPeriod)
{
    struct Case {
        const char* period;
        const char* rate;
        const char* raw;
    };
    // The rate line comes just before the raw bytes; an unknown period logs INVALID, and the raw
    // bytes are always printed in lower-case hex.
    const Case cases[] = {{"00 74 03", "    sample rate: 15.625kHz", "    sample rate (raw): 00 74 03"},
                          {"00 7A 01", "    sample rate: 31.250kHz", "    sample rate (raw): 00 7a 01"},
                          {"40 3B 01", "    sample rate: 41.667kHz", "    sample rate (raw): 40 3b 01"},
                          {"11 22 03", "    sample rate: INVALID", "    sample rate (raw): 11 22 03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        link.forget();
        receive(header("00 00 0C", c.period, "10 00 00 00 00 00 10 00 00"));
        const Lines& lines = link.log.lines;
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.rate);
        EXPECT_EQ(lines.back(), c.raw);
    }
}

TEST_F(ReceiveTest, RecordsAreStoredOnlyWhenAskedAndOnlyWhereTheyExist)
{
    struct Case {
        const char* name;
        unsigned char request;
        bool store;
        ByteString dump;
        char kind;        // 'm'ap, 'p'reset, 's'ound
        int storedAt;     // -1: nothing stored
        const char* line; // must be logged (null: none checked)
    };
    const Case cases[] = {
        {"map 4", 0x63, true, recordDump(0x63, 22, 9), 'm', 3, "    map: 4"},
        {"map by bare number", 0x65, true, recordDump(0x05, 22, 9), 'm', 5, "    map: 6"},
        {"map 17", 0x63, true, recordDump(0x70, 22, 9), 'm', -1, "    map 17 does not exist -> not stored"},
        {"unasked map", 0x63, false, recordDump(0x63, 22, 9), 'm', -1, nullptr},
        {"preset 12", 0x4B, true, recordDump(0x4B, 47, 8), 'p', 11, "    preset: 12"},
        {"preset 13", 0x4B, true, recordDump(0x4C, 47, 8), 'p', -1, "    preset 13 does not exist -> not stored"},
        {"preset below its base", 0x40, true, recordDump(0x30, 47, 8), 'p', -1, "does not exist -> not stored"},
        {"sound 16", 0x0F, true, recordDump(0x0F, 76, 7), 's', 15, "   sound: 16"},
        {"sound 17", 0x0F, true, recordDump(0x10, 76, 7), 's', -1, "   sound 17 does not exist -> not stored"},
        {"unasked sound", 0x02, false, recordDump(0x02, 76, 7), 's', -1, "handleReceivedSoundParameter()"},
    };
    // A new image's records serve as the baseline; every record but the stored one must still
    // match it.
    const Ziduz2000 untouched(nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loopback per case keeps one case's stored record out of the next.
        LoopbackImage fresh;
        Ziduz2000& im = *fresh.image;
        // The request byte and flag set here decide where, and whether, the dump is stored; the
        // dump's own number can differ, as in the bare-number case.
        im.sendGenericDumpRequest(c.request, c.store);
        fresh.forget();
        ASSERT_TRUE(fresh.feed(c.dump));
        im.receiveHandler();

        // The stored pairs are the dump without F0 01 11, the number byte and F7.
        const ByteString payload(c.dump.begin() + 4, c.dump.end() - 1);
        for (unsigned i = 0; i < Ziduz2000::kMaps; ++i) {
            const bool here = c.kind == 'm' && int(i) == c.storedAt;
            const unsigned char* expected = here ? payload.data() : untouched.m_mapparam_au8[i];
            EXPECT_TRUE(std::equal(expected, expected + Ziduz2000::kMapParamBytes, im.m_mapparam_au8[i])) << "map " << i;
        }
        for (unsigned i = 0; i < Ziduz2000::kPresets; ++i) {
            const bool here = c.kind == 'p' && int(i) == c.storedAt;
            const unsigned char* expected = here ? payload.data() : untouched.m_presetparam_au8[i];
            EXPECT_TRUE(std::equal(expected, expected + Ziduz2000::kPresetParamBytes, im.m_presetparam_au8[i]))
                << "preset " << i;
        }
        for (unsigned i = 0; i < Ziduz2000::kSounds; ++i) {
            const bool here = c.kind == 's' && int(i) == c.storedAt;
            const unsigned char* expected = here ? payload.data() : untouched.m_soundparam_au8[i];
            EXPECT_TRUE(std::equal(expected, expected + Ziduz2000::kSoundParamBytes, im.m_soundparam_au8[i]))
                << "sound " << i;
        }
        // A stored record is decoded at once, and its number becomes the selection.
        if (c.storedAt >= 0) {
            const unsigned char* decoded = c.kind == 'm'   ? im.m_map_ast[c.storedAt].bytes()
                                           : c.kind == 'p' ? im.m_preset_ast[c.storedAt].bytes()
                                                           : im.m_sound_ast[c.storedAt].bytes();
            // Record byte 1 decoded from pair 1, low | high << 1.
            EXPECT_EQ(decoded[1], static_cast<unsigned char>(payload[2] | (payload[3] << 1)));
            // After a store the selection is the stored index; after no store it remains the
            // request byte.
            EXPECT_EQ(im.requestedSelection(), c.storedAt);
        } else {
            EXPECT_EQ(im.requestedSelection(), c.request);
        }
        if (c.line) {
            EXPECT_TRUE(fresh.log.contains(c.line));
        }
        if (!c.store) { // only the type line (and, for a sound, the handler's name)
            EXPECT_EQ(fresh.log.lines.size(), c.kind == 's' ? 2u : 1u);
        }
    }
}

// The instrument or the link may set bits a nibble pair does not carry (the low byte
// above 0x0F, the high byte's lowest three). The decoded byte takes them, as a .p2k load
// does, and the stored pairs are written anew from it, so a later save, copy or send
// carries pairs of the record's format only.
TEST_F(ReceiveTest, ReceivedRecordsAreStoredInCanonicalPairs)
{
    struct Case {
        const char* name;
        unsigned char request;
        std::size_t size;
        unsigned char* (*stored)(Ziduz2000&);
        const unsigned char* (*decoded)(const Ziduz2000&);
    };
    const Case cases[] = {
        {"map 4", 0x63, 22, [](Ziduz2000& im) { return im.m_mapparam_au8[3]; },
         [](const Ziduz2000& im) { return im.m_map_ast[3].bytes(); }},
        {"preset 2", 0x41, 47, [](Ziduz2000& im) { return im.m_presetparam_au8[1]; },
         [](const Ziduz2000& im) { return im.m_preset_ast[1].bytes(); }},
        {"sound 7", 0x06, 76, [](Ziduz2000& im) { return im.m_soundparam_au8[6]; },
         [](const Ziduz2000& im) { return im.m_sound_ast[6].bytes(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackImage fresh;
        Ziduz2000& im = *fresh.image;
        ByteString dump{0xF0, 0x01, 0x11, c.request};
        for (std::size_t i = 0; i < c.size; ++i) {
            dump.push_back(static_cast<unsigned char>(0x15 + i % 0x60)); // low byte with stray high bits
            dump.push_back(static_cast<unsigned char>((0x21 + 3 * i) & 0x7F)); // high byte with stray low bits
        }
        dump.push_back(0xF7);
        im.sendGenericDumpRequest(c.request, true);
        fresh.forget();
        ASSERT_TRUE(fresh.feed(dump));
        im.receiveHandler();

        const unsigned char* pairs = c.stored(im);
        const unsigned char* bytes = c.decoded(im);
        for (std::size_t i = 0; i < c.size; ++i) {
            // Pair i sits at index 4 + 2i. Its first pair, 0x15 and 0x21, decodes to 0x15 | 0x42 =
            // 0x57.
            const unsigned char* received = &dump[4 + 2 * i];
            EXPECT_EQ(bytes[i], static_cast<unsigned char>(received[0] | (received[1] << 1))) << "byte " << i;
            unsigned char canonical[2];
            NibblePair::encode(bytes[i], canonical);
            EXPECT_EQ(pairs[2 * i], canonical[0]) << "pair " << i;
            EXPECT_EQ(pairs[2 * i + 1], canonical[1]) << "pair " << i;
            // A canonical pair keeps only a nibble in the low byte and nothing in the high byte's
            // lowest three bits.
            EXPECT_LE(pairs[2 * i], 0x0F) << "pair " << i;
            EXPECT_EQ(pairs[2 * i + 1] & 0x07, 0) << "pair " << i;
        }
    }
}

TEST_F(ReceiveTest, StoredSoundIsLoggedWithItsPoints)
{
    Ziduz2000 source(nullptr, nullptr, nullptr);
    const Words words = ramp(2000, 3);
    // The source image builds a real sound record: 2000 words with the release loop on. Its raw
    // bytes make up the dump.
    source.setSampleData(0, words.data(), 2000, 15625);
    source.setReleaseLoopActive(0, true);
    image().sendGenericDumpRequest(0x00, true);
    link.forget();
    receive(concat({hexBytes("F0 01 11 00"),
                    ByteString(source.m_soundparam_au8[0], source.m_soundparam_au8[0] + Ziduz2000::kSoundParamBytes),
                    hexBytes("F7")}));
    EXPECT_EQ(link.log.lines,
              (Lines{"SOUND_PARAM received", "handleReceivedSoundParameter()", "   sound: 1", "   sample rate (raw): 255",
                     "   start point: 0", "   end point: 2000", "   sustain loop start: 0", "   sustain loop end: 2047",
                     "   release loop start: 0", "   release loop end: 2047", "   samstat: 0x32",
                     "   release loop activated"}));
    // The stored sound gives slot 0 the 2047 words its logged loop ends show, not the 2000 of its
    // end point.
    EXPECT_EQ(image().getSampleWords(0), 2047u);
}

TEST_F(ReceiveTest, DataPacketWordsGoToTheRequestedSlotAtTheWordOffset)
{
    image().sendSampleDumpRequest(0, 6, true);
    // Slot 6 is asked for and its header announces it, so the packets that follow fill slot 6 from
    // word 0.
    receive(header("06 00 0C", "00 7A 01", "7F 07 00 00 00 00 00 00 00"));

    const Words first = ramp(60, 11), second = ramp(60, 900), third = ramp(60, 3000), tail = ramp(10, 2222);
    ByteString badChecksum = dataPacket(0, 2, third);
    badChecksum[125] ^= 0x10;
    receivePacket(dataPacket(0, 0, first));
    receivePacket(withoutPrefix(dataPacket(9, 1, second)));
    // Packets are numbered 0..3 and placed by the running word offset, so the rebuilt packet from
    // channel 9 lands at 60.
    receivePacket(badChecksum); // a checksum failure still stores its words
    receivePacket(dataPacket(0, 3, tail, false));

    EXPECT_EQ(slotWords(6, 0, 60), first);
    EXPECT_EQ(slotWords(6, 60, 60), second);
    EXPECT_EQ(slotWords(6, 120, 60), third);
    EXPECT_EQ(slotWords(6, 180, 10), tail);
    // Words past the last packet, and the slots on either side, keep `kSilence`.
    EXPECT_EQ(slotWords(6, 190, 2), Words(2, Ziduz2000::kSilence));
    EXPECT_EQ(image().wordOffset(), 190u);
    EXPECT_EQ(image().wordsDone(), 190u);
    EXPECT_EQ(image().packetNumber(), 3);
    EXPECT_EQ(slotWords(5, 0, 4), Words(4, Ziduz2000::kSilence));
    EXPECT_EQ(slotWords(7, 0, 4), Words(4, Ziduz2000::kSilence));
}

TEST_F(ReceiveTest, GarbledDataByteCannotMakeAWordBeyondTwelveBits)
{
    image().sendSampleDumpRequest(0, 1, true);
    receive(header("01 00 0C", "00 7A 01", "3C 00 00 00 00 00 00 00 00"));
    ByteString packet = dataPacket(0, 0, ramp(60, 0));
    // The first word's high byte gets its top bit set. The stored word must be 4095, not a value
    // above 12 bits.
    packet[5] = 0x90;
    receivePacket(packet);
    EXPECT_EQ(image().getSampleData(1)[0], 4095);
}

TEST_F(ReceiveTest, WordsBeyondTheSlotAreCountedButNotStored)
{
    // One packet more than the packets needed to fill the slot, so the last packets fall past its
    // end.
    constexpr unsigned kPackets = (Ziduz2000::kSlotWords + 59) / 60 + 1; // past the end
    image().sendSampleDumpRequest(0, 14, true);
    receive(header("0E 00 0C", "00 7A 01", "00 00 00 00 00 00 00 00 00"));
    const ByteString packet = dataPacket(0, 0, Words(60, 1234));
    for (unsigned sent = 0; sent < kPackets;) {
        ByteString batch;
        // Feeds 400 packets at a time rather than all at once.
        for (unsigned i = 0; i < 400 && sent < kPackets; ++i, ++sent)
            batch.insert(batch.end(), packet.begin(), packet.end());
        ASSERT_TRUE(link.feed(batch));
        // Calls the handler again and again, storing each complete packet, until a call finds no
        // whole message in the ring.
        for (image().receiveHandler(); image().messageComplete(); image().receiveHandler())
            image().handleReceivedDataPacket();
    }
    // The offset counts every word received, yet only words inside slot 14 are written; slot 15
    // stays silent.
    EXPECT_EQ(image().wordOffset(), kPackets * 60);
    EXPECT_EQ(image().getSampleData(14)[Ziduz2000::kSlotWords - 1], 1234);
    EXPECT_EQ(image().getSampleData(15)[0], Ziduz2000::kSilence);
}

TEST_F(ReceiveTest, AnswerForASlotThatDoesNotExistStoresNothing)
{
    // Slot 40 does not exist, so the header logs that and stores no length, and the packet moves
    // the offset without writing any slot.
    image().sendSampleDumpRequest(0, 40, true);
    link.forget();
    receive(header("28 00 0C", "00 7A 01", "3C 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(link.log.contains("    sample 41 does not exist -> length not stored"));
    receivePacket(dataPacket(0, 0, Words(60, 7)));
    EXPECT_EQ(image().wordOffset(), 60u);
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        EXPECT_EQ(image().m_sample_length_words_au32[slot], 0u);
        EXPECT_EQ(slotWords(slot, 0, 60), Words(60, Ziduz2000::kSilence)) << int(slot);
    }
}

// ---- Answers and faults of the link --------------------------------------------------------

TEST_F(ReceiveTest, RxHandshakeAnswersEveryDataPacketWithWaitAtOnce)
{
    struct Case {
        const char* name;
        bool handshake;
        ByteString stream;
        const char* answer;
    };
    ByteString badChecksum = dataPacket(5, 9, ramp(60, 0));
    badChecksum[125] ^= 0x01;
    const Case cases[] = {
        {"packet", true, dataPacket(5, 9, ramp(60, 0)), "F0 7E 05 7C 09 F7"},
        {"short packet", true, dataPacket(2, 0x7F, ramp(3, 0), false), "F0 7E 02 7C 7F F7"},
        {"rebuilt packet", true, withoutPrefix(dataPacket(5, 0x21, ramp(60, 0))), "F0 7E 00 7C 21 F7"},
        {"bad checksum", true, badChecksum, "F0 7E 05 7C 09 F7"},
        {"handshake off", false, dataPacket(5, 9, ramp(60, 0)), ""},
        {"not a data packet", true, hexBytes("F0 7E 05 7F 09 F7"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the handshake on, each data packet is answered at once with WAIT (7C), on its own
        // channel and packet number; a rebuilt packet is answered on channel 00.
        image().setRXHandshakeFlag(c.handshake);
        link.forget();
        receive(c.stream);
        EXPECT_EQ(hexString(link.sent()), c.answer);
        EXPECT_TRUE(image().messageComplete()); // answering does not forget the packet
    }
}

// Bytes refused by a full input ring leave a message with a hole in it.
TEST_F(ReceiveTest, InputOverrunReportsTheMessageInHandAsInvalid)
{
    // Seven bytes of an unfinished message, then more bytes than the ring holds.
    receive(hexBytes("F0 7E 00 02 05 10 20"));
    ASSERT_FALSE(image().messageComplete());
    ASSERT_TRUE(link.feed(ByteString(70000, 0x10))); // more than the ring holds

    link.forget();
    image().receiveHandler();
    EXPECT_TRUE(image().messageComplete());
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::INVALID_PACKET);
    EXPECT_EQ(image().invalidPacketCount(), 1);
    EXPECT_TRUE(link.log.contains("MIDI input overrun -> received bytes lost"));
    // The message in hand is reported by what had arrived, seven bytes, and counted as one invalid
    // packet.
    EXPECT_TRUE(link.log.contains(" INVALID PACKET length 7"));

    // The rest of the broken message is skipped; the link then works as before.
    image().receiveHandler();
    EXPECT_FALSE(image().messageComplete());
    receive(hexBytes("F7 F0 7E 00 7F 01 F7"));
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::ACK);
    EXPECT_EQ(image().invalidPacketCount(), 1);
}

// A message longer than the receive buffer wraps inside it and is then only a broken frame.
TEST_F(ReceiveTest, MessageLongerThanTheBufferStaysInsideIt)
{
    receive(hexBytes("F0 7E 00 02 00"));
    // 90,000 bytes with no F7 overrun the receive buffer, so the final F7 ends only a broken
    // frame.
    for (int i = 0; i < 3; ++i)
        receive(ByteString(30000, 0x22));
    receive(hexBytes("F7"));
    EXPECT_FALSE(image().messageComplete());
    EXPECT_TRUE(link.log.contains("broken sysex frame -> skip"));
    receive(hexBytes("F0 7E 00 7E 01 F7"));
    EXPECT_EQ(image().getReceivedMessageType(), Ziduz2000::NACK);
}
} // namespace
