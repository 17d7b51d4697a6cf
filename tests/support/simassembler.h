#pragma once
// Cuts the byte stream from the computer into whole frames, however it was split: SysEx
// messages (F0 ... F7), channel messages (with running status), and bytes that belong to
// neither. A SysEx interrupted by another status byte, or longer than the instrument's
// buffer, comes out as a broken frame; real-time bytes are ignored, as MIDI allows them
// anywhere.
#include "support/simmessages.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class SimAssembler
{
public:
    static constexpr size_t kMaxSysExBytes = 4096;

    enum class FrameType { SysEx, Channel, Stray, Broken };
    struct Frame {
        FrameType type;
        SimBytes bytes;
    };

    // Takes one byte; returns a frame when this byte completed (or broke) one.
    std::optional<Frame> feed(uint8_t byte);

private:
    std::optional<Frame> feedStatus(uint8_t byte);
    std::optional<Frame> feedData(uint8_t byte);
    std::optional<Frame> endSysEx();
    std::optional<Frame> takeBrokenSysEx();
    void startChannel(uint8_t status);

    enum class State { Idle, InSysEx, Discarding, InChannel };
    State m_state = State::Idle;
    SimBytes m_bytes;
    uint8_t m_runningStatus = 0;
    size_t m_channelBytes = 0;
};
