#pragma once
// One direction of the MIDI cable as time sees it: at a given byte rate, bytes cross one
// after another, so a byte put on a busy wire waits until the previous one has crossed.
// A rate of 0 models an infinitely fast wire (every byte crosses the moment it is ready).
#include <cstddef>
#include <cstdint>

class SimWire
{
public:
    static constexpr uint32_t kMidiBytesPerSecond = 3125; // 31250 baud, 10 bits a byte

    void setBytesPerSecond(uint32_t bytesPerSecond);
    uint32_t bytesPerSecond() const { return m_bytesPerSecond; }

    // Puts `count` bytes on the wire, the first no earlier than `readyUs`; returns the time
    // (microseconds) at which the last of them has crossed.
    int64_t carry(size_t count, int64_t readyUs);

private:
    uint32_t m_bytesPerSecond = 0;
    int64_t m_usPerByte = 0;
    int64_t m_freeAtUs = 0;
};
