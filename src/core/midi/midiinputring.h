#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

// The received MIDI bytes between the library's input thread (which appends) and the
// receive parser on the GUI thread (which takes them one at a time). 65,534 positions of
// a 65,536-byte buffer are used; an index that passes 65,533 wraps to 0. One position
// always stays free so that a full ring can be told from an empty one: at 65,533 unread
// bytes new bytes are refused and an overrun is marked for the parser to pick up.
class MidiInputRing
{
public:
    static constexpr std::size_t kBufferSize = 65536;
    static constexpr std::uint32_t kPositions = 65534;
    static constexpr std::uint32_t kCapacity = kPositions - 1;

    // Appends every byte except 0xFF (which the instrument never sends inside a
    // message). Bytes that do not fit are dropped and the overrun mark is set.
    void append(const unsigned char* bytes, std::size_t count);

    bool hasData() const;
    // The next unread byte; 0 without moving when there is none.
    unsigned char take();
    // Forgets every unread byte and a pending overrun.
    void clear();
    // True once after bytes were refused since the last call (or clear).
    bool takeOverrun();

    std::uint32_t unread() const;
    std::uint32_t writeIndex() const;
    std::uint32_t readIndex() const;

private:
    static std::uint32_t advance(std::uint32_t index) { return index + 1 > kPositions - 1 ? 0 : index + 1; }
    std::uint32_t unreadLocked() const { return (m_in + kPositions - m_out) % kPositions; }

    mutable std::mutex m_mutex;
    std::array<unsigned char, kBufferSize> m_buffer{};
    std::uint32_t m_in = 0;
    std::uint32_t m_out = 0;
    bool m_overrun = false;
};
