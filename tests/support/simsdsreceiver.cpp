/*
 * Answers the computer's sample dump. onHeader checks the header and opens a dump; onPacket checks
 * each packet, applies the configured faults and stores its words; commit moves the gathered words
 * into the memory slot once the announced count is reached. m_active gates everything: packets
 * outside an open dump get no answer, and a refused header, an abort or a commit closes the dump.
 */
#include "support/simsdsreceiver.h"

namespace {
constexpr uint8_t kTwelveBits = 0x0C;
constexpr size_t kHeaderSample = 4, kHeaderBits = 6, kHeaderPeriod = 7, kHeaderWords = 10;
constexpr size_t kPacketNumber = 4, kPacketData = 5, kPacketChecksum = 125;
} // namespace

std::vector<SimReply> SimSdsReceiver::onHeader(const SimBytes& header)
{
    // Closed first, so a refused header leaves no earlier dump open; m_dumps counts refused
    // headers too.
    m_active = false;
    ++m_dumps;
    const uint16_t sample = static_cast<uint16_t>(header[kHeaderSample] | header[kHeaderSample + 1] << 7);
    const uint32_t words = sim::read7BitGroups(&header[kHeaderWords]);
    if (sample >= sim::kSlots || words > sim::kSlotCapacityWords || header[kHeaderBits] != kTwelveBits)
        return {reply(SimMsg::Cancel, 0)};
    if (m_faults.cancelHeader && faultyDump())
        return {reply(SimMsg::Cancel, 0)};

    m_active = true;
    m_slot = sample;
    m_expectedWords = words;
    m_rateCode = sim::rateCodeForPeriodNs(sim::read7BitGroups(&header[kHeaderPeriod]));
    m_words.clear();
    m_words.reserve(words);
    m_packetIndex = 0;
    m_nakedThisPacket = false;
    // A zero-word dump replaces the slot at once with no words, since no packets will follow.
    if (words == 0)
        commit();
    return {reply(SimMsg::Ack, 0)};
}

std::vector<SimReply> SimSdsReceiver::onPacket(const SimBytes& packet)
{
    if (!m_active)
        return {}; // no dump announced: nothing to acknowledge
    // A packet too short to carry a number is answered with number 0.
    const uint8_t number = packet.size() > kPacketNumber ? packet[kPacketNumber] & 0x7F : 0;
    if (!isSound(packet))
        return {reply(SimMsg::Nak, number)};

    const int index = m_packetIndex;
    if (index == m_faults.cancelAtPacket && faultyDump()) {
        abort();
        return {reply(SimMsg::Cancel, number)};
    }
    if (m_faults.nakAlways && faultyDump())
        return {reply(SimMsg::Nak, number)};
    // m_nakedThisPacket lets the resent copy through, so these two faults give each packet at most
    // one NAK.
    if ((m_faults.nakEveryPacketOnce || index == m_faults.nakAtPacket) && !m_nakedThisPacket) {
        m_nakedThisPacket = true;
        return {reply(SimMsg::Nak, number)};
    }
    storeWords(packet);
    ++m_packetIndex;
    m_nakedThisPacket = false;
    // Committed before the reply is built, so the slot already holds the new words even when the
    // last packet is answered with WAIT.
    if (m_words.size() >= m_expectedWords)
        commit();
    return replyTo(index, number);
}

bool SimSdsReceiver::isSound(const SimBytes& packet)
{
    return packet.size() == sim::kPacketBytes &&
           sim::dumpChecksum(packet.data(), kPacketChecksum) == packet[kPacketChecksum];
}

std::vector<SimReply> SimSdsReceiver::replyTo(int index, uint8_t packetNumber) const
{
    if (m_faults.waitEveryPacket || index == m_faults.waitAtPacket)
        return {reply(SimMsg::Wait, packetNumber), reply(SimMsg::Ack, packetNumber, int64_t(m_faults.waitThenAckMs) * 1000)};
    return {reply(SimMsg::Ack, packetNumber)};
}

void SimSdsReceiver::storeWords(const SimBytes& packet)
{
    // Stops at the announced count, so the zero padding of a whole last packet is dropped: for 100
    // words, packet 0 gives 60 and packet 1 gives 40.
    for (size_t i = 0; i < sim::kWordsPerPacket && m_words.size() < m_expectedWords; ++i)
        m_words.push_back(sim::readSampleWord(&packet[kPacketData + 2 * i]));
}

void SimSdsReceiver::commit()
{
    SimSlot& slot = m_memory.slot(m_slot);
    slot.words = std::move(m_words);
    slot.rateCode = m_rateCode;
    // clear leaves the moved-from vector in a known empty state for the next dump.
    m_words.clear();
    m_active = false;
}

SimReply SimSdsReceiver::reply(SimMsg kind, uint8_t packetNumber, int64_t delayUs) const
{
    return {kind, sim::handshake(kind, m_channel, packetNumber), delayUs};
}
