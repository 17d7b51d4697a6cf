// The simulated instrument is checked against messages built here by hand from the byte
// layouts of the link, never with its own builders, so a slip in it cannot hide itself.
#include "support/siminstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// ---- messages of the computer, by hand

Bytes genericRequest(uint8_t selection) { return {0xF0, 0x01, 0x00, selection, 0xF7}; }
// Slot number, then a 0x00 byte before F7, as in the slot field of `dumpHeader`.
Bytes sampleRequest(uint8_t slot) { return {0xF0, 0x7E, 0x00, 0x03, slot, 0x00, 0xF7}; }
Bytes deleteMemory() { return {0xF0, 0x01, 0x11, 0x7E, 0x12, 0xF7}; }
// `channel` defaults to 0, the channel the simulated instrument uses unless `setChannel` changes
// it.
Bytes ack(uint8_t packet, uint8_t channel = 0) { return {0xF0, 0x7E, channel, 0x7F, packet, 0xF7}; }
Bytes nak(uint8_t packet) { return {0xF0, 0x7E, 0x00, 0x7E, packet, 0xF7}; }
Bytes cancel(uint8_t packet) { return {0xF0, 0x7E, 0x00, 0x7D, packet, 0xF7}; }
Bytes wait(uint8_t packet) { return {0xF0, 0x7E, 0x00, 0x7C, packet, 0xF7}; }

// Splits each record byte over two 7-bit bytes: first the low nibble, then the high nibble moved
// to bits 3..6. For example, 0xA5 gives 05 and (0xA5 >> 1) & 0x78 = 0x50.
Bytes nibblePairs(const uint8_t* record, size_t count)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(record[i] & 0x0F);
        out.push_back((record[i] >> 1) & 0x78);
    }
    return out;
}

// F0 01 11, the record number, two bytes per record byte, then F7. A 76-byte sound record gives 4
// + 152 + 1 = 157 bytes, a 47-byte preset 99 and a 22-byte map 49, as the first test checks.
template <size_t N> Bytes recordDump(uint8_t number, const std::array<uint8_t, N>& record)
{
    Bytes out{0xF0, 0x01, 0x11, number};
    const Bytes pairs = nibblePairs(record.data(), N);
    out.insert(out.end(), pairs.begin(), pairs.end());
    out.push_back(0xF7);
    return out;
}

// Fills a record with bytes that differ with `seed` and position, wrapping modulo 256. For
// example, seed 1 starts with 37 + 0x80 = 0xA5. Every value is reached through arithmetic, not
// through the simulator's own builders.
template <size_t N> std::array<uint8_t, N> pattern(unsigned seed)
{
    std::array<uint8_t, N> record{};
    for (size_t i = 0; i < N; ++i)
        record[i] = static_cast<uint8_t>(seed * 37 + i * 11 + 0x80);
    return record;
}

// Three 7-bit bytes, lowest first, hold values below 2^21. For example, 130 gives 02 01 00.
void put7(Bytes& out, uint32_t value)
{
    out.push_back(value & 0x7F);
    out.push_back((value >> 7) & 0x7F);
    out.push_back((value >> 14) & 0x7F);
}

uint32_t get7(const Bytes& message, size_t at)
{
    // The inverse of `put7`. `at` makes a message too short throw rather than read past its end.
    return message.at(at) | message.at(at + 1) << 7 | message.at(at + 2) << 14;
}

Bytes dumpHeader(uint8_t slot, const Bytes& period, uint32_t words)
{
    // After the slot's two bytes comes 0x0C, the sample's bit count of 12; the cancel test
    // replaces it with 8. Then come the three period bytes, the word count, a loop start of 0, a
    // loop end equal to the word count, and a 0x00 loop-type byte, 21 bytes in all.
    Bytes out{0xF0, 0x7E, 0x00, 0x01, slot, 0x00, 0x0C};
    out.insert(out.end(), period.begin(), period.end());
    put7(out, words);
    put7(out, 0);
    put7(out, words);
    out.push_back(0x00);
    out.push_back(0xF7);
    return out;
}

uint8_t checksum(const Bytes& message, size_t end)
{
    uint8_t sum = 0;
    // XOR of every byte from the one after F0 up to, but not including, `end`. The result is cut
    // to 7 bits so that it can travel as a data byte.
    for (size_t i = 1; i < end; ++i)
        sum ^= message[i];
    return sum & 0x7F;
}

// A whole data packet with words [first, first + 60) of `words` (zero bytes beyond them).
Bytes dataPacket(uint8_t number, const std::vector<uint16_t>& words, size_t first, uint8_t channel = 0)
{
    // 5 leading bytes, 120 data bytes, then the checksum at 125 and F7 at 126: 127 bytes in all.
    Bytes out{0xF0, 0x7E, channel, 0x02, number};
    for (size_t i = first; i < first + 60; ++i) {
        const uint16_t w = i < words.size() ? words[i] : 0;
        // A 12-bit word is sent as bits 11..5 in one byte and bits 4..0 moved up by two in the
        // next. For example, 0xABC gives 0x55 and 0x70.
        out.push_back(i < words.size() ? (w & 0xFE0) >> 5 : 0);
        out.push_back(i < words.size() ? (w & 0x1F) << 2 : 0);
    }
    // The checksum covers bytes 1..124: 7E, the channel, 02, the packet number and the data.
    out.push_back(checksum(out, 125));
    out.push_back(0xF7);
    return out;
}

std::vector<uint16_t> someWords(size_t count, unsigned seed = 1)
{
    std::vector<uint16_t> words(count);
    // A multiplicative hash, masked to 12 bits, gives words that change from one index to the next
    // and with `seed`. Every word therefore fits the two-byte packing.
    for (size_t i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>((i * 2654435761u + seed * 977) & 0x0FFF);
    return words;
}

// Words carried by the data bytes of a packet whose F7 stands at `end`.
std::vector<uint16_t> wordsOf(const Bytes& packet)
{
    std::vector<uint16_t> words;
    // Reads the byte pairs from index 5 up to the checksum, undoing `dataPacket`'s packing. A full
    // 127-byte packet yields 60 words, and a short 27-byte one yields 10.
    for (size_t i = 5; i + 1 < packet.size() - 2; i += 2)
        words.push_back(static_cast<uint16_t>(packet[i] << 5 | packet[i + 1] >> 2));
    return words;
}

// ---- the computer's end of the cable

class SimInstrumentTest : public ::testing::Test
{
protected:
    SimInstrumentTest()
    {
        // Each call of the sink becomes one entry of `out`, which the tests compare message by
        // message.
        sim.setSink([this](const uint8_t* bytes, size_t count) { out.emplace_back(bytes, bytes + count); });
    }

    // Sends a message at the current time and returns what came back by then.
    std::vector<Bytes> send(const Bytes& message)
    {
        // The message arrives at `now`, which moves only through `at`.
        sim.receive(message, now);
        return take();
    }
    // Moves time to `ms` and returns what came back meanwhile.
    std::vector<Bytes> at(long ms)
    {
        now = ms;
        // `tick` lets the simulator send whatever falls due up to `ms`, such as open-loop packets,
        // delayed answers or paced bytes.
        sim.tick(now);
        return take();
    }
    std::vector<Bytes> take()
    {
        std::vector<Bytes> taken;
        // Swapping leaves `out` empty, so each call returns only what came since the last one.
        taken.swap(out);
        return taken;
    }

    struct Dump {
        Bytes header;
        std::vector<Bytes> packets;
        std::vector<uint16_t> words() const
        {
            std::vector<uint16_t> all;
            for (const Bytes& p : packets) {
                const auto w = wordsOf(p);
                all.insert(all.end(), w.begin(), w.end());
            }
            // The last packet may carry padding words beyond the sample. The total is cut to the
            // word count at offset 10 of the header, right after the three period bytes.
            all.resize(std::min<size_t>(all.size(), get7(header, 10)));
            return all;
        }
    };

    // Asks for a slot's sample and acknowledges the header and every packet at once.
    Dump fetchWithAcks(uint8_t slot)
    {
        Dump dump;
        // Exactly one answer, the dump header, is expected. With none, the dump is returned empty
        // rather than reading `got[0]`.
        std::vector<Bytes> got = send(sampleRequest(slot));
        EXPECT_EQ(got.size(), 1u);
        if (got.empty())
            return dump;
        dump.header = got[0];
        uint8_t number = 0;
        // ack(0) acknowledges the header; after that, each packet's own number, from byte 4, is
        // acknowledged. The loop ends when an ACK draws no reply, which follows the last packet.
        // Time does not move here, so no open-loop packet can slip in between.
        for (got = send(ack(0)); !got.empty(); got = send(ack(number))) {
            EXPECT_EQ(got.size(), 1u);
            dump.packets.push_back(got[0]);
            number = got[0].at(4);
        }
        return dump;
    }

    SimInstrument sim;
    std::vector<Bytes> out;
    // In milliseconds, starting at 0 for each test.
    long now = 0;
};

// ---------------------------------------------------------------- records

TEST_F(SimInstrumentTest, AnswersEveryGenericRequestWithTheRecordItHolds)
{
    // 16 sounds and 16 maps but only 12 presets.
    for (unsigned i = 0; i < 16; ++i) {
        sim.memory().sound(i) = pattern<76>(i);
        sim.memory().map(i) = pattern<22>(100 + i);
    }
    for (unsigned i = 0; i < 12; ++i)
        sim.memory().preset(i) = pattern<47>(200 + i);

    // A sound answer carries the bare sound number; map and preset answers their selection.
    struct Case {
        uint8_t selection;
        Bytes expected;
    } cases[] = {
        {0x00, recordDump(0x00, pattern<76>(0))},   {0x0F, recordDump(0x0F, pattern<76>(15))},
        {0x40, recordDump(0x40, pattern<47>(200))}, {0x4B, recordDump(0x4B, pattern<47>(211))},
        {0x60, recordDump(0x60, pattern<22>(100))}, {0x6F, recordDump(0x6F, pattern<22>(115))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const std::vector<Bytes> got = send(genericRequest(c.selection));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.expected);
    }
    // The answer lengths follow from the record sizes: 76, 47 and 22 bytes, each doubled, plus 5
    // framing bytes.
    EXPECT_EQ(send(genericRequest(0x00))[0].size(), 157u);
    EXPECT_EQ(send(genericRequest(0x40))[0].size(), 99u);
    EXPECT_EQ(send(genericRequest(0x60))[0].size(), 49u);
}

TEST_F(SimInstrumentTest, SelectionsOfNothingItHoldsDrawNoAnswer)
{
    // Selections just past each range and in the gaps between them: sounds end at 0x0F, presets at
    // 0x4B and maps at 0x6F.
    for (uint8_t selection : {0x10, 0x3F, 0x4C, 0x5F, 0x70, 0x7F}) {
        SCOPED_TRACE(selection);
        EXPECT_TRUE(send(genericRequest(selection)).empty());
    }
    // The transcript still logs all six unanswered requests.
    EXPECT_EQ(sim.transcript().count(SimDirection::ToInstrument, SimMsg::GenericDumpRequest), 6u);
}

TEST_F(SimInstrumentTest, StoresTheParameterDumpsItReceives)
{
    struct Case {
        const char* name;
        Bytes message;
        std::function<bool(const SimMemory&)> stored;
    } cases[] = {
        {"sound 4 numbered 0x33", recordDump(0x33, pattern<76>(1)),
         [](const SimMemory& m) { return m.sound(3) == pattern<76>(1); }},
        {"sound 6 numbered bare", recordDump(0x05, pattern<76>(2)),
         [](const SimMemory& m) { return m.sound(5) == pattern<76>(2); }},
        {"preset 12", recordDump(0x4B, pattern<47>(3)), [](const SimMemory& m) { return m.preset(11) == pattern<47>(3); }},
        {"map G", recordDump(0x6F, pattern<22>(4)), [](const SimMemory& m) { return m.map(15) == pattern<22>(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(send(c.message).empty()); // stored silently
        EXPECT_TRUE(c.stored(sim.memory()));
    }
}

TEST_F(SimInstrumentTest, ParameterDumpsOfNoRecordOrWrongLengthChangeNothing)
{
    const SimMemory before = sim.memory();
    // `end() - 2` is the last data byte before F7. Removing it leaves an odd count of nibble
    // bytes, which matches no record size.
    Bytes shortSound = recordDump(0x30, pattern<76>(1));
    shortSound.erase(shortSound.end() - 2);
    // Sound-sized data under a preset number, numbers beyond the last preset and map, a
    // preset-sized body under a sound number, and a map-sized body under a preset number.
    for (const Bytes& message : {recordDump(0x40, pattern<76>(1)), recordDump(0x4C, pattern<47>(1)),
                                 recordDump(0x3F, pattern<47>(1)), recordDump(0x70, pattern<22>(1)),
                                 recordDump(0x40, pattern<22>(1)), shortSound}) {
        EXPECT_TRUE(send(message).empty());
    }
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(sim.memory().sound(i), before.sound(i));
        EXPECT_EQ(sim.memory().map(i), before.map(i));
    }
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(sim.memory().preset(i), before.preset(i));
}

TEST_F(SimInstrumentTest, DeleteMemoryIsAcknowledgedAndForgetsEverySample)
{
    // The last argument is the rate code; two different codes show that clearing does not depend
    // on it.
    sim.memory().loadSample(2, someWords(100), 0x00);
    sim.memory().loadSample(9, someWords(10), 0xFF);
    sim.memory().map(4) = pattern<22>(9);

    const std::vector<Bytes> got = send(deleteMemory());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], ack(0));
    for (size_t slot = 0; slot < 16; ++slot) {
        EXPECT_FALSE(sim.memory().slot(slot).used());
        // Each sound record's sample status byte is cleared along with its slot.
        EXPECT_EQ(sim.memory().sound(slot)[SimMemory::kSampleStatus], 0);
    }
    // Maps are left as they were.
    EXPECT_EQ(sim.memory().map(4), pattern<22>(9));
    EXPECT_EQ(send(sampleRequest(2)), std::vector<Bytes>{cancel(0)});
}

// ---------------------------------------------------------------- dumps to the computer

TEST_F(SimInstrumentTest, SampleRequestForAnEmptySlotDrawsCancelOrTheSoundRecord)
{
    // A sound record whose status byte says no sample is held.
    sim.memory().sound(6) = pattern<76>(6);
    sim.memory().sound(6)[SimMemory::kSampleStatus] = 0;
    EXPECT_EQ(send(sampleRequest(6)), std::vector<Bytes>{cancel(0)});
    // 40 is no slot at all and draws the same CANCEL.
    EXPECT_EQ(send(sampleRequest(40)), std::vector<Bytes>{cancel(0)}); // no such slot

    // With this option, an empty slot is answered with its sound record instead, numbered with the
    // bare slot number.
    sim.setEmptySlotAnswer(SimEmptySlotAnswer::SoundRecord);
    auto record = pattern<76>(6);
    record[SimMemory::kSampleStatus] = 0;
    EXPECT_EQ(send(sampleRequest(6)), std::vector<Bytes>{recordDump(0x06, record)});
}

TEST_F(SimInstrumentTest, DumpHeaderDescribesTheSlot)
{
    struct Case {
        uint8_t rateCode;
        Bytes period;
    } cases[] = {{0xFF, {0x00, 0x74, 0x03}}, {0x00, {0x00, 0x7A, 0x01}}, {0x01, {0x40, 0x3B, 0x01}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rateCode);
        // Loading again each time replaces the slot's sample from the previous case.
        sim.memory().loadSample(2, someWords(1023), c.rateCode);
        auto& record = sim.memory().sound(2);
        const uint32_t begin = SimMemory::address(record, SimMemory::kBeginAddr);
        // Loop points are stored as addresses counted from the sample's begin address, while the
        // header carries them counted from the start of the sample.
        SimMemory::setAddress(record, SimMemory::kSustainLoopStart, begin + 17);
        SimMemory::setAddress(record, SimMemory::kSustainLoopEnd, begin + 1000);
        record[SimMemory::kSampleStatus] |= 0x01;

        const std::vector<Bytes> got = send(sampleRequest(2));
        ASSERT_EQ(got.size(), 1u);
        Bytes expected{0xF0, 0x7E, 0x00, 0x01, 0x02, 0x00, 0x0C};
        expected.insert(expected.end(), c.period.begin(), c.period.end());
        // The length 1023 is 7F 07 00, the loop start 17 is 11 00 00, the loop end 1000 is 68 07
        // 00, and the loop type byte is 00.
        for (uint8_t b : {0x7F, 0x07, 0x00, 0x11, 0x00, 0x00, 0x68, 0x07, 0x00, 0x00, 0xF7})
            expected.push_back(b);
        EXPECT_EQ(got[0], expected);
        // Ends the dump started by the request, so the next case begins with no dump in progress.
        send(cancel(0));
    }
}

TEST_F(SimInstrumentTest, DumpReassembledByTheComputerGivesIdenticalWords)
{
    // Lengths around the packet size, and one long enough for the packet number to wrap.
    for (size_t length : {1u, 59u, 60u, 61u, 130u, 60u * 130u + 7u}) {
        SCOPED_TRACE(length);
        // The last length, 7807 words, needs 131 packets, so the one-byte packet number must wrap
        // past 127.
        const std::vector<uint16_t> words = someWords(length, static_cast<unsigned>(length));
        sim.memory().loadSample(11, words, 0x00);
        const Dump dump = fetchWithAcks(11);

        EXPECT_EQ(get7(dump.header, 10), length);
        // One packet per 60 words, rounded up: 130 words need 3.
        ASSERT_EQ(dump.packets.size(), (length + 59) / 60);
        for (size_t k = 0; k < dump.packets.size(); ++k) {
            const Bytes& p = dump.packets[k];
            ASSERT_EQ(p.size(), 127u);
            EXPECT_EQ(p[3], 0x02);
            // Packet numbers count modulo 128.
            EXPECT_EQ(p[4], k % 128);
            EXPECT_EQ(p[125], checksum(p, 125));
        }
        EXPECT_EQ(dump.words(), words);
    }
}

TEST_F(SimInstrumentTest, LastPacketIsPaddedWithZeroBytesOrShortOnRequest)
{
    sim.memory().loadSample(0, someWords(130), 0x00);
    Dump dump = fetchWithAcks(0);
    ASSERT_EQ(dump.packets.size(), 3u);
    // 130 words leave 10 for the last packet: 20 data bytes at 5..24, then 100 zero bytes up to
    // the checksum.
    EXPECT_EQ(Bytes(dump.packets[2].begin() + 25, dump.packets[2].begin() + 125), Bytes(100, 0x00));

    sim.setShortLastPacket(true);
    dump = fetchWithAcks(0);
    ASSERT_EQ(dump.packets.size(), 3u);
    const Bytes& last = dump.packets[2];
    ASSERT_EQ(last.size(), 2u * 10 + 7); // F0 7E ch 02 pk, 20 data bytes, checksum, F7
    // The checksum of the short packet covers only what it carries.
    EXPECT_EQ(last[last.size() - 2], checksum(last, last.size() - 2));
    EXPECT_EQ(dump.words(), someWords(130));
}

TEST_F(SimInstrumentTest, HandshakesSteerTheDump)
{
    sim.memory().loadSample(3, someWords(300), 0x00);
    ASSERT_EQ(send(sampleRequest(3)).size(), 1u);

    const std::vector<Bytes> first = send(ack(0));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][4], 0);
    // A NAK makes the packet just sent come again, with the same number and bytes.
    EXPECT_EQ(send(nak(0)), first) << "a NAK repeats the packet unchanged";

    EXPECT_TRUE(send(wait(0)).empty());
    EXPECT_TRUE(at(5000).empty()) << "WAIT holds the dump until the next handshake";
    const std::vector<Bytes> second = send(ack(0));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0][4], 1);

    // A CANCEL ends the dump with no reply, and nothing more follows later.
    EXPECT_TRUE(send(cancel(1)).empty());
    EXPECT_FALSE(sim.sendingDump());
    EXPECT_TRUE(at(10000).empty());
}

TEST_F(SimInstrumentTest, WithoutAnswersPacketsFollowEvery20Milliseconds)
{
    // 150 words are sent in 3 packets.
    sim.memory().loadSample(1, someWords(150), 0x00);
    ASSERT_EQ(send(sampleRequest(1)).size(), 1u); // header at 0
    // Without answers, the first packet follows the header 20 ms later, not earlier.
    EXPECT_TRUE(at(19).empty());
    std::vector<Bytes> got = at(20);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4], 0);
    EXPECT_TRUE(at(39).empty());
    // Jumping to 60 releases both the 40 ms and the 60 ms packets in one tick.
    got = at(60);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1][4], 2);
    EXPECT_TRUE(at(1000).empty());
    EXPECT_FALSE(sim.sendingDump());
    // Transcript times are in microseconds: the last packet went out at 60 ms.
    EXPECT_EQ(sim.transcript().select(SimDirection::FromInstrument, SimMsg::DataPacket).back().timeUs, 60000);
}

TEST_F(SimInstrumentTest, ANewRequestReplacesADumpInProgress)
{
    sim.memory().loadSample(1, someWords(600), 0x00);
    sim.memory().loadSample(2, someWords(60, 2), 0xFF);
    // Slot 1's dump has 10 packets; it is left after packet 0 and packet 1 have been sent, while
    // still under way.
    send(sampleRequest(1));
    send(ack(0));
    send(ack(0));
    const Dump dump = fetchWithAcks(2);
    // Byte 4 of the header is the slot number; the new dump is of slot 2.
    EXPECT_EQ(dump.header[4], 2);
    EXPECT_EQ(dump.words(), someWords(60, 2));
}

// ---------------------------------------------------------------- dumps from the computer

TEST_F(SimInstrumentTest, DumpFromTheComputerIsAcknowledgedAndStored)
{
    const std::vector<uint16_t> words = someWords(130, 5);
    // The period 00 74 03 is stored as rate code 0xFF, the code it is sent with in
    // `DumpHeaderDescribesTheSlot`.
    EXPECT_EQ(send(dumpHeader(4, {0x00, 0x74, 0x03}, 130)), std::vector<Bytes>{ack(0)});
    for (uint8_t k = 0; k < 3; ++k) {
        EXPECT_EQ(send(dataPacket(k, words, k * 60u)), std::vector<Bytes>{ack(k)});
        // Packets 0 and 1 leave the slot untouched, and the third completes it.
        EXPECT_EQ(sim.memory().slot(4).used(), k == 2) << "the slot changes only when the dump is complete";
    }
    EXPECT_EQ(sim.memory().slot(4).words, words);
    EXPECT_EQ(sim.memory().slot(4).rateCode, 0xFF);
    EXPECT_FALSE(sim.receivingDump());
}

TEST_F(SimInstrumentTest, ABadPacketDrawsNakAndIsNotStored)
{
    const std::vector<uint16_t> words = someWords(120, 6);
    send(dumpHeader(0, {0x40, 0x3B, 0x01}, 120));
    send(dataPacket(0, words, 0));

    Bytes badChecksum = dataPacket(1, words, 60);
    // Flipping one checksum bit makes it disagree with the data.
    badChecksum[125] ^= 0x10;
    Bytes badLength = dataPacket(1, words, 60);
    // One extra byte makes a 128-byte packet, which no longer matches the packet size.
    badLength.insert(badLength.begin() + 20, 0x00);
    for (const Bytes& bad : {badChecksum, badLength})
        EXPECT_EQ(send(bad), std::vector<Bytes>{nak(1)});
    EXPECT_FALSE(sim.memory().slot(0).used());

    // Resent correctly, packet 1 is taken and completes the 120 words.
    EXPECT_EQ(send(dataPacket(1, words, 60)), std::vector<Bytes>{ack(1)});
    EXPECT_EQ(sim.memory().slot(0).words, words);
    EXPECT_EQ(sim.memory().slot(0).rateCode, 0x01);
}

TEST_F(SimInstrumentTest, HeadersItCannotStoreAreCancelled)
{
    Bytes eightBit = dumpHeader(1, {0x00, 0x7A, 0x01}, 10);
    eightBit[6] = 0x08;
    // Slot 16 does not exist, the count 526337 is refused as a length, and the third header
    // carries 8 as its bit count in place of 12.
    for (const Bytes& header : {dumpHeader(16, {0x00, 0x7A, 0x01}, 10), dumpHeader(1, {0x00, 0x7A, 0x01}, 526337), eightBit}) {
        EXPECT_EQ(send(header), std::vector<Bytes>{cancel(0)});
        // After a CANCEL, no dump is under way, so a data packet draws no answer.
        EXPECT_TRUE(send(dataPacket(0, someWords(60), 0)).empty()) << "no dump is under way";
    }
    EXPECT_FALSE(sim.memory().slot(1).used());
}

TEST_F(SimInstrumentTest, AZeroWordDumpEmptiesTheSlotAtTheHeader)
{
    sim.memory().loadSample(8, someWords(30), 0x00);
    // The header alone is acknowledged, and it empties the slot; no receive is left open.
    EXPECT_EQ(send(dumpHeader(8, {0x00, 0x74, 0x03}, 0)), std::vector<Bytes>{ack(0)});
    EXPECT_FALSE(sim.memory().slot(8).used());
    EXPECT_FALSE(sim.receivingDump());
    EXPECT_TRUE(send(dataPacket(0, someWords(60), 0)).empty());
}

TEST_F(SimInstrumentTest, WholeImageExchangeForOneSlot)
{
    // The order in which the computer replaces the instrument's memory: delete, then per
    // slot a sample request (answered CANCEL: the memory is empty), the record, the sample,
    // the record again, the map request and the map.
    sim.memory().loadSample(0, someWords(70), 0x00);
    // Deleting clears the sample loaded in slot 0 beforehand, so the following request finds the
    // slot empty.
    EXPECT_EQ(send(deleteMemory()), std::vector<Bytes>{ack(0)});
    EXPECT_EQ(send(sampleRequest(0)), std::vector<Bytes>{cancel(0)});
    const auto sound = pattern<76>(8);
    // 0x30 numbers sound 0; record dumps are stored without an answer.
    EXPECT_TRUE(send(recordDump(0x30, sound)).empty());
    const std::vector<uint16_t> words = someWords(70, 8);
    EXPECT_EQ(send(dumpHeader(0, {0x00, 0x7A, 0x01}, 70)), std::vector<Bytes>{ack(0)});
    EXPECT_EQ(send(dataPacket(0, words, 0)), std::vector<Bytes>{ack(0)});
    EXPECT_EQ(send(dataPacket(1, words, 60)), std::vector<Bytes>{ack(1)});
    EXPECT_TRUE(send(recordDump(0x30, sound)).empty());
    // A map request, answered with map 0.
    EXPECT_EQ(send(genericRequest(0x60)).size(), 1u);

    EXPECT_EQ(sim.memory().slot(0).words, words);
    EXPECT_EQ(sim.memory().sound(0), sound);
    // Only the instrument's answers are listed: the delete's ACK, the CANCEL, the ACKs for the
    // header and both packets, and the map. The record dumps drew nothing.
    EXPECT_EQ(sim.transcript().kinds(SimDirection::FromInstrument),
              (std::vector<SimMsg>{SimMsg::Ack, SimMsg::Cancel, SimMsg::Ack, SimMsg::Ack, SimMsg::Ack, SimMsg::MapParam}));
}

// ---------------------------------------------------------------- the wire

TEST_F(SimInstrumentTest, AssemblesMessagesSplitAnyhowAndSkipsWhatIsNoMessage)
{
    // The request in the stream asks for 0x62, the map at index 2.
    sim.memory().map(2) = pattern<22>(2);
    // Stray data bytes and a lone F7 before the request, a clock byte inside it, one byte a call.
    const Bytes stream{0x12, 0xF7, 0xF0, 0x01, 0xF8, 0x00, 0x62, 0xF7, 0x90, 0x30, 0x64};
    for (size_t i = 0; i < stream.size(); ++i)
        sim.receive(&stream[i], 1, now);
    EXPECT_EQ(take(), std::vector<Bytes>{recordDump(0x62, pattern<22>(2))});
    // The clock byte F8 inside the request neither breaks the message nor appears in the
    // transcript. The closing 90 30 64 counts as one channel message.
    EXPECT_EQ(sim.transcript().kinds(SimDirection::ToInstrument),
              (std::vector<SimMsg>{SimMsg::Stray, SimMsg::Stray, SimMsg::GenericDumpRequest, SimMsg::ChannelMessage}));

    // A message broken off by another, and one longer than any the instrument knows.
    Bytes longOne(5000, 0x01);
    longOne.front() = 0xF0;
    longOne.back() = 0xF7;
    // Not closed by F7, so the next F0 ends it as invalid.
    EXPECT_TRUE(send({0xF0, 0x01, 0x00}).empty());
    EXPECT_TRUE(send(longOne).empty());
    // After both invalid messages, an ordinary request is answered again.
    EXPECT_EQ(send(genericRequest(0x62)).size(), 1u);
    EXPECT_EQ(sim.transcript().count(SimDirection::ToInstrument, SimMsg::Invalid), 2u);
}

TEST_F(SimInstrumentTest, PacesBothDirectionsAtTheMidiRate)
{
    // The MIDI rate of 3125 bytes per second: 0.32 ms per byte.
    sim.setWireRate(SimWire::kMidiBytesPerSecond);
    // Two requests written at once: 5 bytes take 1.6 ms, so they arrive at 1.6 and 3.2 ms;
    // each 157-byte answer takes 50.24 ms and the second waits for the first.
    Bytes both = genericRequest(0x01);
    const Bytes second = genericRequest(0x02);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_TRUE(send(both).empty());
    EXPECT_TRUE(at(51).empty());
    // The first answer starts when its request has arrived at 1.6 ms and ends at 51.84 ms, so it
    // is due by 52 but not by 51.
    EXPECT_EQ(at(52).size(), 1u);
    EXPECT_TRUE(at(102).empty());
    // The second answer starts only when the first has ended, at 51.84 ms, and ends at 102.08 ms.
    EXPECT_EQ(at(103).size(), 1u);

    const auto& log = sim.transcript().entries();
    ASSERT_EQ(log.size(), 4u);
    // The two requests' arrival times, then the two answers' end times; each entry is logged when
    // the message has fully crossed.
    const int64_t expectedUs[] = {1600, 3200, 51840, 102080};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(log[i].timeUs, expectedUs[i]) << sim.transcript().toString();
}

TEST_F(SimInstrumentTest, PacedOpenLoopDumpLeavesAGapAfterEachPacket)
{
    // 3125 bytes per second, the same rate as the MIDI test above.
    sim.setWireRate(3125);
    sim.memory().loadSample(0, someWords(120), 0x00);
    send(sampleRequest(0)); // 7 bytes in: 2.24 ms; header 21 bytes: done at 8.96 ms
    at(1000);
    const std::vector<SimTranscriptEntry> sent = sim.transcript().entries();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].timeUs, 8960);
    // The 20 ms open-loop gap is counted from the end of the header, and the 127-byte packet takes
    // 40.64 ms to cross.
    EXPECT_EQ(sent[2].timeUs, 8960 + 20000 + 40640); // gap, then 127 bytes
    // 120 words make two packets, each after its own gap.
    EXPECT_EQ(sent[3].timeUs, 8960 + 2 * (20000 + 40640));
}

TEST_F(SimInstrumentTest, TakeOutputHandsOverOnlyWhatHasCrossed)
{
    // A simulator without a sink, whose output is collected with `takeOutput`.
    SimInstrument plain;
    plain.setWireRate(3125);
    plain.receive(genericRequest(0x40), 0);
    // `nextEventMs` rounds up to whole milliseconds: the first request byte has crossed at 0.32
    // ms, so 1.
    EXPECT_EQ(plain.nextEventMs(), 1); // the first byte has crossed at 0.32 ms
    EXPECT_TRUE(plain.takeOutput(33).empty());
    // The request is in at 1.6 ms, and the 99-byte preset answer crosses by 33.28 ms, rounded up
    // to 34.
    EXPECT_EQ(plain.nextEventMs(), 34); // 1.6 ms in, 99 bytes = 31.68 ms out
    // `takeOutput` returns bytes, not messages: here the 99 bytes of the answer.
    EXPECT_EQ(plain.takeOutput(34).size(), 99u);
    // -1 means nothing is pending.
    EXPECT_EQ(plain.nextEventMs(), -1);
}

// ---------------------------------------------------------------- fault knobs

TEST_F(SimInstrumentTest, SilenceAndLateAnswersPerMessageKind)
{
    // The first two map requests go unanswered, and preset requests are answered 250 ms late;
    // other kinds are untouched.
    sim.silenceFirst(SimAnswerTo::MapRequest, 2);
    sim.setAnswerDelay(SimAnswerTo::PresetRequest, 250);

    EXPECT_TRUE(send(genericRequest(0x61)).empty());
    EXPECT_EQ(send(genericRequest(0x01)).size(), 1u) << "sounds are still answered";
    EXPECT_TRUE(send(genericRequest(0x61)).empty());
    // The third map request is answered: only two were to be silenced.
    EXPECT_EQ(send(genericRequest(0x61)).size(), 1u);

    EXPECT_TRUE(send(genericRequest(0x41)).empty());
    EXPECT_TRUE(at(249).empty());
    // A preset request is answered exactly 250 ms after it came in, not before.
    EXPECT_EQ(at(250).size(), 1u);
}

TEST_F(SimInstrumentTest, SilencedDeleteMemoryStillClears)
{
    sim.memory().loadSample(5, someWords(10), 0x00);
    sim.silenceFirst(SimAnswerTo::DeleteMemory, 1);
    EXPECT_TRUE(send(deleteMemory()).empty());
    // Silencing drops only the answer; the memory is still cleared.
    EXPECT_FALSE(sim.memory().slot(5).used());
}

TEST_F(SimInstrumentTest, ReceiveFaultsAnswerPacketsAsConfigured)
{
    const std::vector<uint16_t> words = someWords(180, 3);
    struct Step {
        uint8_t packet;
        // Each step sends one packet, checks what comes at once, then moves the clock 100 ms and
        // checks what came meanwhile.
        std::vector<Bytes> now;   // answers at once
        std::vector<Bytes> later; // answers 100 ms later
    };
    struct Case {
        const char* name;
        SimReceiveFaults faults;
        std::vector<Step> steps;
        bool stored;
    };
    // Each fault set changes one field; the others keep their defaults.
    SimReceiveFaults nakOnce, nakAt1, cancelAt1, waitAt0;
    nakOnce.nakEveryPacketOnce = true;
    nakAt1.nakAtPacket = 1;
    cancelAt1.cancelAtPacket = 1;
    waitAt0.waitAtPacket = 0;
    const Case cases[] = {
        {"NAK once per packet", nakOnce,
         {{0, {nak(0)}, {}}, {0, {ack(0)}, {}}, {1, {nak(1)}, {}}, {1, {ack(1)}, {}}, {2, {nak(2)}, {}}, {2, {ack(2)}, {}}},
         true},
        {"NAK at packet 1", nakAt1, {{0, {ack(0)}, {}}, {1, {nak(1)}, {}}, {1, {ack(1)}, {}}, {2, {ack(2)}, {}}}, true},
        {"CANCEL at packet 1", cancelAt1, {{0, {ack(0)}, {}}, {1, {cancel(1)}, {}}, {2, {}, {}}}, false},
        {"WAIT then ACK", waitAt0, {{0, {wait(0)}, {ack(0)}}, {1, {ack(1)}, {}}, {2, {ack(2)}, {}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties slot 7's words before each case, so that the check at the end looks at this
        // case's outcome.
        sim.memory().slot(7).words.clear();
        sim.setReceiveFaults(c.faults);
        EXPECT_EQ(send(dumpHeader(7, {0x00, 0x7A, 0x01}, 180)), std::vector<Bytes>{ack(0)});
        for (const Step& step : c.steps) {
            EXPECT_EQ(send(dataPacket(step.packet, words, step.packet * 60u)), step.now);
            // `now` moves on from case to case, so every step gets its own 100 ms.
            EXPECT_EQ(at(now + 100), step.later);
        }
        EXPECT_EQ(sim.memory().slot(7).used(), c.stored);
        if (c.stored) {
            EXPECT_EQ(sim.memory().slot(7).words, words);
        }
    }
}

TEST_F(SimInstrumentTest, SilencedPacketsAreStoredWithoutAnswer)
{
    const std::vector<uint16_t> words = someWords(120, 4);
    sim.silenceFirst(SimAnswerTo::DataPacket, 2);
    // The header and the first two packets are not answered, but the 120 words are still stored.
    sim.silenceFirst(SimAnswerTo::DumpHeader, 1);
    EXPECT_TRUE(send(dumpHeader(3, {0x00, 0x7A, 0x01}, 120)).empty());
    EXPECT_TRUE(send(dataPacket(0, words, 0)).empty());
    EXPECT_TRUE(send(dataPacket(1, words, 60)).empty());
    EXPECT_EQ(sim.memory().slot(3).words, words);
}

// Sends a dump of 250 words from slot 5 (packets 0..4) with the given faults, answering
// nothing, and returns every message that came out.
std::vector<Bytes> faultyDump(const SimSendFaults& faults, long untilMs = 2000)
{
    // A fresh simulator for each call, so no fault or dump carries over.
    SimInstrument sim;
    sim.memory().loadSample(5, someWords(250, 9), 0x00);
    sim.setSendFaults(faults);
    std::vector<Bytes> out;
    sim.setSink([&](const uint8_t* bytes, size_t count) { out.emplace_back(bytes, bytes + count); });
    sim.receive(sampleRequest(5), 0);
    // No handshake is ever sent, so the packets come open-loop every 20 ms. The default of 2000 ms
    // covers the header and all five packets.
    sim.tick(untilMs);
    return out;
}

TEST(SimInstrumentFaults, DamagedHeadersLoseExactlyTheirBytes)
{
    // Without faults, the first message is the 21-byte header.
    const Bytes sound = faultyDump({}).front();
    ASSERT_EQ(sound.size(), 21u);
    SimSendFaults lostPrefix, lostChannel;
    lostPrefix.headerDamage = SimHeaderDamage::LostPrefix;
    lostChannel.headerDamage = SimHeaderDamage::LostChannel;

    // LostPrefix drops the first three bytes, F0 7E and the channel.
    EXPECT_EQ(faultyDump(lostPrefix).front(), Bytes(sound.begin() + 3, sound.end())); // 01 05 00 0C ... F7
    Bytes withoutChannel = sound;
    // LostChannel drops only byte 2.
    withoutChannel.erase(withoutChannel.begin() + 2);
    EXPECT_EQ(faultyDump(lostChannel).front(), withoutChannel); // F0 7E 01 05 00 0C ... F7
}

TEST(SimInstrumentFaults, DamagedPacketsAtTheChosenPacketOnly)
{
    const std::vector<Bytes> sound = faultyDump({});
    // Index k + 1 of the undamaged run is packet k, so packet 2 is at index 3.
    ASSERT_EQ(sound.size(), 6u); // header and five packets

    struct Case {
        const char* name;
        std::function<void(SimSendFaults&)> set;
        std::function<Bytes(Bytes)> damage; // what packet 2 becomes
    } cases[] = {
        {"lost 7E and channel", [](SimSendFaults& f) { f.lostPrefixPacket = 2; },
         [](Bytes p) { p.erase(p.begin() + 1, p.begin() + 3); return p; }},
        {"bad checksum", [](SimSendFaults& f) { f.badChecksumPacket = 2; },
         [](Bytes p) { p[125] ^= 0x01; return p; }},
        {"over-long", [](SimSendFaults& f) { f.overlongPacket = 2; f.overlongExtraBytes = 256; },
         [](Bytes p) { p.insert(p.begin() + 125, 256, 0x00); return p; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimSendFaults faults;
        c.set(faults);
        std::vector<Bytes> expected = sound;
        expected[3] = c.damage(sound[3]);
        // Every message other than packet 2 must come out as without faults.
        EXPECT_EQ(faultyDump(faults), expected);
    }
}

TEST(SimInstrumentFaults, DumpsThatGoWrongMidway)
{
    const std::vector<Bytes> sound = faultyDump({});
    SimSendFaults stray, cancelAt3, stall, zero, packetFirst;
    stray.strayBefore[SimSendFaults::kBeforeHeader] = {0x55};
    // Index 1 puts its bytes before packet 1; `kBeforeHeader` puts them before the header.
    stray.strayBefore[1] = {0x12, 0xF7};
    cancelAt3.cancelAtPacket = 3;
    stall.stallAtPacket = 2;
    zero.zeroWordHeader = true;
    packetFirst.packetInsteadOfHeader = true;

    std::vector<Bytes> expected = sound;
    // Before packet 1, that is, after the header and packet 0; 0x55 is then put in front of the
    // header.
    expected.insert(expected.begin() + 2, Bytes{0x12, 0xF7});
    expected.insert(expected.begin(), Bytes{0x55});
    EXPECT_EQ(faultyDump(stray), expected);

    expected.assign(sound.begin(), sound.begin() + 4);
    // After packets 0..2, a CANCEL carrying packet number 3 takes the place of packet 3.
    expected.push_back({0xF0, 0x7E, 0x00, 0x7D, 0x03, 0xF7});
    EXPECT_EQ(faultyDump(cancelAt3), expected);

    // Without `stallMs`, the stall holds packet 2 back for the whole 100 s.
    EXPECT_EQ(faultyDump(stall, 100000), std::vector<Bytes>(sound.begin(), sound.begin() + 3));
    stall.stallMs = 500;
    EXPECT_EQ(faultyDump(stall), sound) << "the held-back packet follows after the stall";

    const std::vector<Bytes> zeroDump = faultyDump(zero);
    ASSERT_EQ(zeroDump.size(), 1u);
    // The zero-word header comes alone, with 0 at the word count.
    EXPECT_EQ(get7(zeroDump[0], 10), 0u);

    // The packets come out as usual, but no header precedes them.
    EXPECT_EQ(faultyDump(packetFirst), std::vector<Bytes>(sound.begin() + 1, sound.end()));
}

TEST_F(SimInstrumentTest, SendFaultsHitOnlyTheNextDumpsAndNotAResentPacket)
{
    sim.memory().loadSample(0, someWords(120), 0x00);
    const Dump sound = fetchWithAcks(0);

    SimSendFaults faults;
    faults.badChecksumPacket = 0;
    // `dumps` limits the faults to one dump; the NAK's resend and the next fetch are sent
    // undamaged.
    faults.dumps = 1;
    sim.setSendFaults(faults);
    send(sampleRequest(0));
    const std::vector<Bytes> damaged = send(ack(0));
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_NE(damaged[0], sound.packets[0]);
    // The packet resent after the NAK is the undamaged one.
    EXPECT_EQ(send(nak(0)), std::vector<Bytes>{sound.packets[0]});
    send(cancel(0));

    // The second dump after `setSendFaults` carries no fault.
    const Dump next = fetchWithAcks(0);
    EXPECT_EQ(next.packets, sound.packets);
}

TEST_F(SimInstrumentTest, ChannelGoesIntoItsSampleDumpMessages)
{
    // Channel 9 goes into byte 2 of every sample dump message; counted from 1, it is channel 10.
    sim.setChannel(9);
    sim.memory().loadSample(0, someWords(60), 0x00);
    const Dump dump = fetchWithAcks(0);
    EXPECT_EQ(dump.header[2], 9);
    EXPECT_EQ(dump.packets.at(0)[2], 9);
    const Bytes cancelOnChannel10{0xF0, 0x7E, 0x09, 0x7D, 0x00, 0xF7};
    // Slot 1 is empty, and even its CANCEL carries the channel.
    EXPECT_EQ(send(sampleRequest(1)), std::vector<Bytes>{cancelOnChannel10});
}

} // namespace
