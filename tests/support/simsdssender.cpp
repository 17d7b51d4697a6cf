/*
 * Drives the instrument's outgoing dump as a small state machine. start arms the header,
 * onDeadline sends due items or moves on after silence, and onHandshake reacts to ACK, NAK, WAIT
 * and CANCEL. m_item walks from kHeaderItem (-1) through packets 0 to m_packets-1, and next ends
 * the dump after the last one. Each message goes through the emitter, and the time it finishes
 * crossing sets the deadline for the open-loop gap. Faults apply only on first sendings; a resend
 * after a NAK is built plain.
 */
#include "support/simsdssender.h"

#include <algorithm>

void SimSdsSender::start(SimOutgoingDump dump, const SimDumpTiming& timing, const SimSendFaults& faults, int64_t atUs)
{
    m_dump = std::move(dump);
    m_timing = timing;
    m_faults = faults;
    const size_t words = m_faults.zeroWordHeader ? 0 : m_dump.words.size();
    // Rounded up: 130 words make 3 packets, the last holding 10 words.
    m_packets = static_cast<int>((words + sim::kWordsPerPacket - 1) / sim::kWordsPerPacket);
    m_item = kHeaderItem;
    m_stalled = false;
    m_phase = Phase::Due;
    m_deadlineUs = atUs;
}

void SimSdsSender::onHandshake(SimMsg kind, int64_t nowUs)
{
    if (!active())
        return;
    if (kind == SimMsg::Cancel) {
        abort();
        return;
    }
    // Outside AwaitReply and Waiting, ACK, NAK and WAIT are ignored; the CANCEL above ends the
    // dump in any active phase.
    if (m_phase != Phase::AwaitReply && m_phase != Phase::Waiting)
        return;
    if (kind == SimMsg::Ack) {
        next(nowUs);
    } else if (kind == SimMsg::Nak) {
        sendItem(nowUs, true);
    } else if (kind == SimMsg::Wait) {
        m_phase = Phase::Waiting; // until the next handshake, as the standard has it
        m_deadlineUs = kNever;
    }
}

void SimSdsSender::onDeadline(int64_t nowUs)
{
    switch (m_phase) {
    case Phase::Due:
    case Phase::Stalled:
        sendItem(nowUs, false);
        break;
    case Phase::AwaitReply:
        next(nowUs); // open loop: silence means go on
        break;
    case Phase::Idle:
    case Phase::Waiting:
        break;
    }
}

void SimSdsSender::sendItem(int64_t nowUs, bool resend)
{
    // Packet 0 replaces the header only on its first sending. From then on m_item is 0, so a NAK
    // resends packet 0.
    if (m_item == kHeaderItem && m_faults.packetInsteadOfHeader && !resend && m_packets > 0)
        m_item = 0;
    if (m_item == kHeaderItem)
        sendHeader(nowUs, resend);
    else
        sendPacket(nowUs, resend);
}

void SimSdsSender::sendHeader(int64_t nowUs, bool resend)
{
    sim::DumpHeaderFields fields;
    fields.channel = m_timing.channel;
    fields.sample = m_dump.sample;
    fields.periodNs = m_dump.periodNs;
    fields.words = m_faults.zeroWordHeader ? 0 : static_cast<uint32_t>(m_dump.words.size());
    fields.loopStart = m_dump.loopStart;
    fields.loopEnd = m_dump.loopEnd;
    fields.loopType = m_dump.loopType;
    SimBytes header = sim::dumpHeader(fields);
    if (!resend) {
        sendStray(SimSendFaults::kBeforeHeader, nowUs);
        if (m_faults.headerDamage == SimHeaderDamage::LostPrefix)
            header.erase(header.begin(), header.begin() + 3);
        else if (m_faults.headerDamage == SimHeaderDamage::LostChannel)
            header.erase(header.begin() + 2);
    }
    awaitReply(m_out.emit(SimMsg::DumpHeader, std::move(header), nowUs), m_timing.headerWaitUs);
}

void SimSdsSender::sendPacket(int64_t nowUs, bool resend)
{
    if (!resend && m_item == m_faults.cancelAtPacket) {
        m_out.emit(SimMsg::Cancel, sim::handshake(SimMsg::Cancel, m_timing.channel, m_item & 0x7F), nowUs);
        abort();
        return;
    }
    if (!resend && m_item == m_faults.stallAtPacket && !m_stalled) {
        m_stalled = true;
        m_phase = Phase::Stalled;
        // With stallMs below zero the deadline is kNever, so only CANCEL or a new start ends the
        // stall. m_stalled keeps the packet from stalling again when it finally goes out.
        m_deadlineUs = m_faults.stallMs < 0 ? kNever : nowUs + int64_t(m_faults.stallMs) * 1000;
        return;
    }
    if (!resend)
        sendStray(m_item, nowUs);
    awaitReply(m_out.emit(SimMsg::DataPacket, buildPacket(resend), nowUs), m_timing.packetGapUs);
}

SimBytes SimSdsSender::buildPacket(bool resend) const
{
    const size_t offset = size_t(m_item) * sim::kWordsPerPacket;
    // For packet 2 of a 130-word dump: offset 120, count min(60, 10) = 10.
    const size_t count = std::min(sim::kWordsPerPacket, m_dump.words.size() - offset);
    const bool whole = !(m_timing.shortLastPacket && count < sim::kWordsPerPacket);
    SimBytes packet = sim::dataPacket(m_timing.channel, m_item & 0x7F, m_dump.words.data() + offset, count, whole);
    if (resend)
        return packet;
    // The checksum sits just before F7, so inserting there puts the extra bytes between the data
    // and the checksum.
    const auto checksum = packet.end() - 2;
    if (m_item == m_faults.badChecksumPacket)
        *checksum ^= 0x01;
    if (m_item == m_faults.overlongPacket)
        packet.insert(checksum, m_faults.overlongExtraBytes, 0x00);
    // Erases 7E and the channel byte, leaving F0 02 pk ...
    if (m_item == m_faults.lostPrefixPacket)
        packet.erase(packet.begin() + 1, packet.begin() + 3);
    return packet;
}

void SimSdsSender::sendStray(int item, int64_t nowUs)
{
    const auto stray = m_faults.strayBefore.find(item);
    // An empty entry sends nothing.
    if (stray != m_faults.strayBefore.end() && !stray->second.empty())
        m_out.emit(SimMsg::Stray, stray->second, nowUs);
}

void SimSdsSender::next(int64_t nowUs)
{
    ++m_item;
    // With zero packets, the ACK to the header ends the dump.
    if (m_item >= m_packets) {
        abort(); // the dump is complete
        return;
    }
    sendItem(nowUs, false);
}

void SimSdsSender::awaitReply(int64_t doneUs, int64_t waitUs)
{
    m_phase = Phase::AwaitReply;
    m_deadlineUs = doneUs + waitUs;
}
