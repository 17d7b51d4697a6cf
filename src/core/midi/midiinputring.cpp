/*
 * Keeps received MIDI bytes in a ring guarded by one mutex: the input thread appends, skipping
 * 0xFF and refusing bytes once 65,533 are unread, while the GUI-thread parser takes them one at a
 * time and polls the overrun mark.
 */
#include "core/midi/midiinputring.h"

void MidiInputRing::append(const unsigned char* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == 0xFF)
            continue;
        // For example, with m_out at 0 and m_in at 65,533, unread is 65,533, so the byte is
        // dropped; storing it would wrap m_in to 0, equal to m_out, and read as empty.
        if (unreadLocked() >= kCapacity) {
            // Overwriting unread bytes would silently corrupt the message being
            // assembled; refusing keeps what is there and lets the parser know.
            m_overrun = true;
            continue;
        }
        m_buffer[m_in] = bytes[i];
        m_in = advance(m_in);
    }
}

bool MidiInputRing::hasData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_in != m_out;
}

unsigned char MidiInputRing::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A real 0 byte looks the same as this result, so callers must check hasData first.
    if (m_in == m_out)
        return 0;
    unsigned char byte = m_buffer[m_out];
    m_out = advance(m_out);
    return byte;
}

void MidiInputRing::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_in = 0;
    m_out = 0;
    m_overrun = false;
}

bool MidiInputRing::takeOverrun()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool overrun = m_overrun;
    m_overrun = false;
    return overrun;
}

std::uint32_t MidiInputRing::unread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return unreadLocked();
}

std::uint32_t MidiInputRing::writeIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_in;
}

std::uint32_t MidiInputRing::readIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_out;
}
