/*
 * A byte-at-a-time state machine: feed drops real-time bytes, sends status bytes to feedStatus and
 * data bytes to feedData. m_bytes gathers the frame in progress, and m_runningStatus remembers the
 * last channel status so that data bytes alone can start another channel message.
 */
#include "support/simassembler.h"

namespace {
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr uint8_t kFirstRealTime = 0xF8;

size_t channelMessageBytes(uint8_t status)
{
    const uint8_t type = status & 0xF0;
    // Program change and channel pressure carry one data byte; every other channel type carries
    // two, so a note-on is 3 bytes.
    return (type == 0xC0 || type == 0xD0) ? 2 : 3;
}
} // namespace

std::optional<SimAssembler::Frame> SimAssembler::feed(uint8_t byte)
{
    // Real-time bytes leave all state alone, so a clock byte inside a SysEx does not break it.
    if (byte >= kFirstRealTime)
        return std::nullopt;
    if (byte & 0x80)
        return feedStatus(byte);
    return feedData(byte);
}

std::optional<SimAssembler::Frame> SimAssembler::feedStatus(uint8_t byte)
{
    if (byte == kEndOfSysEx)
        return endSysEx();
    // Any status other than F7 ends an open SysEx as broken; that broken frame is returned instead
    // of a new system-common byte's own stray frame, which is then lost.
    std::optional<Frame> broken = takeBrokenSysEx();
    if (byte == kSysEx) {
        m_state = State::InSysEx;
        m_bytes.assign(1, byte);
        // A SysEx ends running status, so data bytes after it are stray.
        m_runningStatus = 0;
    } else if (byte < 0xF0) {
        startChannel(byte);
    } else {
        m_state = State::Idle; // system common: the instrument takes none of them
        m_runningStatus = 0;
        if (!broken)
            return Frame{FrameType::Stray, {byte}};
    }
    return broken;
}

std::optional<SimAssembler::Frame> SimAssembler::feedData(uint8_t byte)
{
    switch (m_state) {
    case State::InSysEx:
        // Once 4096 bytes, F0 included, are held, the next data byte breaks the frame and
        // Discarding swallows the rest up to F7.
        if (m_bytes.size() >= kMaxSysExBytes) {
            m_state = State::Discarding;
            Frame broken{FrameType::Broken, std::move(m_bytes)};
            m_bytes.clear();
            return broken;
        }
        m_bytes.push_back(byte);
        return std::nullopt;
    case State::Discarding:
        return std::nullopt;
    case State::Idle:
        // With running status, a further 3C 00 after 90 3C 40 becomes another complete note-on.
        if (!m_runningStatus)
            return Frame{FrameType::Stray, {byte}};
        startChannel(m_runningStatus);
        [[fallthrough]];
    case State::InChannel:
        m_bytes.push_back(byte);
        if (m_bytes.size() < m_channelBytes)
            return std::nullopt;
        m_state = State::Idle;
        return Frame{FrameType::Channel, std::move(m_bytes)};
    }
    return std::nullopt;
}

std::optional<SimAssembler::Frame> SimAssembler::endSysEx()
{
    const State state = m_state;
    m_state = State::Idle;
    if (state == State::InSysEx) {
        m_bytes.push_back(kEndOfSysEx);
        return Frame{FrameType::SysEx, std::move(m_bytes)};
    }
    if (state == State::Discarding)
        return std::nullopt; // the frame was already reported as broken
    // An F7 with no open SysEx is stray and clears running status.
    m_runningStatus = 0;
    return Frame{FrameType::Stray, {kEndOfSysEx}};
}

std::optional<SimAssembler::Frame> SimAssembler::takeBrokenSysEx()
{
    if (m_state != State::InSysEx)
        return std::nullopt;
    m_state = State::Idle;
    Frame broken{FrameType::Broken, std::move(m_bytes)};
    m_bytes.clear();
    return broken;
}

void SimAssembler::startChannel(uint8_t status)
{
    m_state = State::InChannel;
    m_runningStatus = status;
    m_channelBytes = channelMessageBytes(status);
    m_bytes.assign(1, status);
}
