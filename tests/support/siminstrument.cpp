/*
 * Simulates the instrument's side of the link on microsecond time. Bytes from the computer are
 * queued with the time the input wire finishes carrying them; runUntil plays queued input,
 * scheduled answers and the dump sender's deadline in time order, passing completed frames to
 * onMessage. Answers go onto the output wire, whose finish times decide when takeOutput or the
 * sink sees them. Silences, delays and stray bytes are kept per SimAnswerTo kind and used up as
 * answers of that kind are made.
 */
#include "support/siminstrument.h"

#include <algorithm>

namespace {
// Loop offsets are masked to 21 bits: begin 0x100 with a loop start of 0xFF gives 0x1FFFFF rather
// than a negative number.
constexpr uint32_t kDumpNumberMask = 0x1FFFFF; // three 7-bit groups
constexpr size_t kSelection = 3;               // byte of the generic request and of the record dumps
constexpr size_t kRequestedSample = 4;
} // namespace

SimInstrument::SimInstrument() : m_sender(*this), m_receiver(m_memory) {}

// ---------------------------------------------------------------- the link

void SimInstrument::receive(const uint8_t* bytes, size_t count, long nowMs)
{
    // Time never runs backward: an earlier millisecond than already reached uses the current time.
    const int64_t now = std::max(toUs(nowMs), m_nowUs);
    // Events due before the bytes arrive are played first; each byte then waits behind the ones
    // before it on the input wire.
    runUntil(now);
    for (size_t i = 0; i < count; ++i)
        m_input.push_back({m_inWire.carry(1, now), bytes[i]});
    // Plays any of the new bytes that have already arrived by now.
    runUntil(now);
}

void SimInstrument::tick(long nowMs)
{
    runUntil(std::max(toUs(nowMs), m_nowUs));
}

SimBytes SimInstrument::takeOutput(long nowMs)
{
    tick(nowMs);
    SimBytes out;
    // Only whole messages whose last byte has left are returned; with a sink set, tick has already
    // handed them over, so this finds none.
    while (!m_output.empty() && m_output.front().doneUs <= m_nowUs) {
        out.insert(out.end(), m_output.front().bytes.begin(), m_output.front().bytes.end());
        m_output.pop_front();
    }
    return out;
}

long SimInstrument::nextEventMs() const
{
    int64_t next = m_sender.deadlineUs();
    if (!m_input.empty())
        next = std::min(next, m_input.front().atUs);
    if (!m_scheduled.empty())
        next = std::min(next, m_scheduled.begin()->first);
    if (!m_output.empty())
        next = std::min(next, m_output.front().doneUs);
    if (next == SimSdsSender::kNever)
        return -1;
    // Rounds up so a caller waking at that millisecond finds the event due: 1001 µs gives 2 ms.
    return static_cast<long>((next + 999) / 1000);
}

int64_t SimInstrument::emit(SimMsg kind, SimBytes bytes, int64_t readyUs)
{
    // The message counts as sent when the output wire, busy with any earlier output, finishes it;
    // the transcript uses that time, not readyUs.
    const int64_t doneUs = m_outWire.carry(bytes.size(), readyUs);
    m_transcript.add(SimDirection::FromInstrument, doneUs, kind, bytes);
    m_output.push_back({doneUs, std::move(bytes)});
    return doneUs;
}

// Plays every event due by `limitUs` in time order: a byte arriving, a late answer
// leaving, the dump sender's own timer. Arrivals go first at equal times, so an answer
// that arrives exactly at the end of an open-loop gap still counts.
void SimInstrument::runUntil(int64_t limitUs)
{
    for (;;) {
        const int64_t inputAt = m_input.empty() ? SimSdsSender::kNever : m_input.front().atUs;
        const int64_t scheduledAt = m_scheduled.empty() ? SimSdsSender::kNever : m_scheduled.begin()->first;
        const int64_t senderAt = m_sender.deadlineUs();
        // At equal times input goes first, then scheduled replies, then the sender, following the
        // order of the checks below.
        const int64_t at = std::min({inputAt, scheduledAt, senderAt});
        if (at == SimSdsSender::kNever || at > limitUs)
            break;
        if (at == inputAt) {
            const uint8_t byte = m_input.front().byte;
            m_input.pop_front();
            if (auto frame = m_assembler.feed(byte))
                onFrame(*frame, at);
        } else if (at == scheduledAt) {
            SimReply reply = std::move(m_scheduled.begin()->second);
            m_scheduled.erase(m_scheduled.begin());
            emit(reply.kind, std::move(reply.bytes), at);
        } else {
            m_sender.onDeadline(at);
        }
    }
    // Time reaches the limit even when nothing was due.
    m_nowUs = std::max(m_nowUs, limitUs);
    deliver();
}

void SimInstrument::deliver()
{
    if (!m_sink)
        return;
    while (!m_output.empty() && m_output.front().doneUs <= m_nowUs) {
        const OutMessage message = std::move(m_output.front());
        m_output.pop_front();
        m_sink(message.bytes.data(), message.bytes.size());
    }
}

// ---------------------------------------------------------------- behaviour

void SimInstrument::setChannel(uint8_t channel)
{
    // Only the low four bits are kept, so the channel is 0 to 15.
    m_timing.channel = channel & 0x0F;
    m_receiver.setChannel(m_timing.channel);
}

void SimInstrument::setWireRate(uint32_t bytesPerSecond)
{
    m_inWire.setBytesPerSecond(bytesPerSecond);
    m_outWire.setBytesPerSecond(bytesPerSecond);
}

void SimInstrument::setSendFaults(const SimSendFaults& faults)
{
    m_sendFaults = faults;
    // Setting faults refills the count of faulty dumps.
    m_faultyDumpsLeft = faults.dumps;
}

// ---------------------------------------------------------------- messages

void SimInstrument::onFrame(const SimAssembler::Frame& frame, int64_t atUs)
{
    switch (frame.type) {
    case SimAssembler::FrameType::SysEx:
        onMessage(sim::classifySysEx(frame.bytes), frame.bytes, atUs);
        break;
    case SimAssembler::FrameType::Channel:
        m_transcript.add(SimDirection::ToInstrument, atUs, SimMsg::ChannelMessage, frame.bytes);
        break;
    case SimAssembler::FrameType::Stray:
        m_transcript.add(SimDirection::ToInstrument, atUs, SimMsg::Stray, frame.bytes);
        break;
    case SimAssembler::FrameType::Broken:
        m_transcript.add(SimDirection::ToInstrument, atUs, SimMsg::Invalid, frame.bytes);
        break;
    }
}

void SimInstrument::onMessage(SimMsg kind, const SimBytes& message, int64_t atUs)
{
    // Every SysEx is logged before its handler, including those the handler ignores.
    m_transcript.add(SimDirection::ToInstrument, atUs, kind, message);
    switch (kind) {
    case SimMsg::GenericDumpRequest: onGenericRequest(message, atUs); break;
    case SimMsg::SampleDumpRequest: onSampleRequest(message, atUs); break;
    case SimMsg::DeleteMemory: onDeleteMemory(atUs); break;
    case SimMsg::SoundParam:
    case SimMsg::PresetParam:
    case SimMsg::MapParam: onRecordDump(kind, message); break;
    case SimMsg::DumpHeader:
        // An incoming dump header stops any dump the instrument is sending.
        m_sender.abort();
        answer(SimAnswerTo::DumpHeader, m_receiver.onHeader(message), atUs);
        break;
    case SimMsg::DataPacket: answer(SimAnswerTo::DataPacket, m_receiver.onPacket(message), atUs); break;
    case SimMsg::Cancel:
        // Cancel stops the receiver and is also passed to the sender as a handshake.
        m_receiver.abort();
        m_sender.onHandshake(kind, atUs);
        break;
    case SimMsg::Ack:
    case SimMsg::Nak:
    case SimMsg::Wait: m_sender.onHandshake(kind, atUs); break;
    case SimMsg::ChannelMessage:
    case SimMsg::Stray:
    case SimMsg::Invalid: break;
    }
}

void SimInstrument::onGenericRequest(const SimBytes& message, int64_t atUs)
{
    const uint8_t selection = message[kSelection];
    if (selection < sim::kSounds) {
        answerSound(selection, SimAnswerTo::SoundRequest, atUs);
    } else if (selection >= sim::kPresetBase && selection < sim::kPresetBase + sim::kPresets) {
        const auto& record = m_memory.preset(selection - sim::kPresetBase);
        answer(SimAnswerTo::PresetRequest,
               {{SimMsg::PresetParam, sim::recordDump(selection, record.data(), record.size())}}, atUs);
    } else if (selection >= sim::kMapBase && selection < sim::kMapBase + sim::kMaps) {
        const auto& record = m_memory.map(selection - sim::kMapBase);
        answer(SimAnswerTo::MapRequest, {{SimMsg::MapParam, sim::recordDump(selection, record.data(), record.size())}},
               atUs);
    }
    // Any other selection names nothing the instrument has: no answer.
}

void SimInstrument::onSampleRequest(const SimBytes& message, int64_t atUs)
{
    m_sender.abort();
    m_receiver.abort();
    // Two 7-bit bytes, low first: 0x05 0x01 names sample 133.
    const size_t sample = message[kRequestedSample] | message[kRequestedSample + 1] << 7;
    const bool used = sample < sim::kSlots && m_memory.slot(sample).used();
    if (used) {
        // A used slot starts a dump after the configured delay unless a silence is pending; an
        // empty one answers with its sound record or with Cancel.
        if (!consumeSilence(SimAnswerTo::SampleDumpRequest))
            startDump(sample, atUs + m_answerDelayUs[index(SimAnswerTo::SampleDumpRequest)]);
    } else if (m_emptySlotAnswer == SimEmptySlotAnswer::SoundRecord && sample < sim::kSlots) {
        answerSound(sample, SimAnswerTo::SampleDumpRequest, atUs);
    } else {
        answer(SimAnswerTo::SampleDumpRequest, {{SimMsg::Cancel, sim::handshake(SimMsg::Cancel, m_timing.channel, 0)}},
               atUs);
    }
}

void SimInstrument::onDeleteMemory(int64_t atUs)
{
    m_sender.abort();
    m_receiver.abort();
    m_memory.deleteSamples();
    answer(SimAnswerTo::DeleteMemory, {{SimMsg::Ack, sim::handshake(SimMsg::Ack, m_timing.channel, 0)}}, atUs);
}

void SimInstrument::onRecordDump(SimMsg kind, const SimBytes& message)
{
    const uint8_t number = message[kSelection];
    // The nibble pairs start right after the number byte.
    const uint8_t* pairs = message.data() + kSelection + 1;
    if (kind == SimMsg::SoundParam) {
        // The computer numbers sounds from 0x30; the instrument's own answers use the bare number.
        const size_t sound = (number >= sim::kSoundDumpBase && number < sim::kSoundDumpBase + sim::kSounds)
                                 ? number - sim::kSoundDumpBase
                                 : number;
        if (sound < sim::kSounds)
            sim::decodeNibblePairs(pairs, sim::kSoundBytes, m_memory.sound(sound).data());
    } else if (kind == SimMsg::PresetParam) {
        if (number >= sim::kPresetBase && number < sim::kPresetBase + sim::kPresets)
            sim::decodeNibblePairs(pairs, sim::kPresetBytes, m_memory.preset(number - sim::kPresetBase).data());
    } else if (number >= sim::kMapBase && number < sim::kMapBase + sim::kMaps) {
        sim::decodeNibblePairs(pairs, sim::kMapBytes, m_memory.map(number - sim::kMapBase).data());
    }
}

void SimInstrument::answerSound(size_t sound, SimAnswerTo kind, int64_t atUs)
{
    const auto& record = m_memory.sound(sound);
    answer(kind, {{SimMsg::SoundParam, sim::recordDump(static_cast<uint8_t>(sound), record.data(), record.size())}},
           atUs);
}

void SimInstrument::startDump(size_t slot, int64_t atUs)
{
    const SimMemory::SoundRecord& record = m_memory.sound(slot);
    const uint32_t begin = SimMemory::address(record, SimMemory::kBeginAddr);
    SimOutgoingDump dump;
    dump.sample = static_cast<uint16_t>(slot);
    dump.words = m_memory.slot(slot).words;
    dump.periodNs = sim::periodNsForRateCode(m_memory.slot(slot).rateCode);
    // Loop points are sent relative to the sample's begin address.
    dump.loopStart = (SimMemory::address(record, SimMemory::kSustainLoopStart) - begin) & kDumpNumberMask;
    dump.loopEnd = (SimMemory::address(record, SimMemory::kSustainLoopEnd) - begin) & kDumpNumberMask;
    // With kSustainLoopOn set the type is 0x00, otherwise 0x7F.
    dump.loopType = (record[SimMemory::kSampleStatus] & SimMemory::kSustainLoopOn) ? 0x00 : 0x7F;

    // Only the first faults.dumps dumps after setSendFaults get the faults; later ones run clean.
    const bool faulty = m_faultyDumpsLeft > 0;
    if (faulty)
        --m_faultyDumpsLeft;
    m_sender.start(std::move(dump), m_timing, faulty ? m_sendFaults : SimSendFaults{}, atUs);
}

void SimInstrument::answer(SimAnswerTo kind, std::vector<SimReply> replies, int64_t atUs)
{
    // A silence swallows the whole answer, and pending stray bytes stay for the next answer of
    // that kind.
    if (replies.empty() || consumeSilence(kind))
        return;
    SimBytes& stray = m_strayAfter[index(kind)];
    if (!stray.empty()) {
        // Stray bytes go out as an Invalid reply after the others, with the last reply's extra
        // delay.
        replies.push_back({SimMsg::Invalid, std::move(stray), replies.back().delayUs});
        stray.clear();
    }
    const int64_t delayUs = m_answerDelayUs[index(kind)];
    for (SimReply& reply : replies) {
        const int64_t leaveUs = atUs + delayUs + reply.delayUs;
        // With no delay at all the reply leaves at once instead of being scheduled.
        if (leaveUs == atUs)
            emit(reply.kind, std::move(reply.bytes), atUs);
        else
            m_scheduled.emplace(leaveUs, std::move(reply));
    }
}

bool SimInstrument::consumeSilence(SimAnswerTo kind)
{
    int& left = m_silentLeft[index(kind)];
    // A count of zero or less means answer; each positive count swallows one answer.
    if (left <= 0)
        return false;
    --left;
    return true;
}
