/*
 * Wires a SimInstrument to a loopback backend on a read-only Clock. The link never moves time, so
 * the owner calls pump() after moving the clock.
 */
#include "support/simloopbacklink.h"

SimLoopbackLink::SimLoopbackLink(SimInstrument& instrument, LoopbackMidiBackend& backend, const Clock& clock)
    : m_instrument(instrument), m_backend(backend), m_clock(clock)
{
    m_instrument.setSink([this](const uint8_t* bytes, size_t count) {
        if (!m_backend.inject(LoopbackMidiBackend::Message(bytes, bytes + count)))
            ++m_lost;
    });
    m_backend.setSendListener([this](const LoopbackMidiBackend::Message& message) {
        m_instrument.receive(message.data(), message.size(), m_clock.nowMs());
    });
}

SimLoopbackLink::~SimLoopbackLink()
{
    // Both callbacks capture this and must be detached before it dies.
    m_backend.setSendListener(nullptr);
    m_instrument.setSink(nullptr);
}

void SimLoopbackLink::pump()
{
    m_instrument.tick(m_clock.nowMs());
}
