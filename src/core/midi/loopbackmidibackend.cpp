/*
 * Implements MidiBackend over in-memory port lists. It records what is sent and hands injected
 * bytes to the installed input handler. One mutex guards the port state, fault knobs, counters,
 * sent list and send listener. A second mutex guards only the input handler, so a handler change
 * waits for an inject in progress. A port index of -1 means closed. Each open sets it to -1 before
 * its checks, so a refused open leaves that side closed.
 */
#include "core/midi/loopbackmidibackend.h"

LoopbackMidiBackend::LoopbackMidiBackend(std::vector<std::string> inputPorts, std::vector<std::string> outputPorts)
    : m_inputPorts(std::move(inputPorts)), m_outputPorts(std::move(outputPorts))
{
}

unsigned LoopbackMidiBackend::inputPortCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_inputPorts.size());
}

unsigned LoopbackMidiBackend::outputPortCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_outputPorts.size());
}

std::string LoopbackMidiBackend::inputPortName(unsigned port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An out-of-range port gets an empty name, not an error.
    return port < m_inputPorts.size() ? m_inputPorts[port] : std::string();
}

std::string LoopbackMidiBackend::outputPortName(unsigned port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return port < m_outputPorts.size() ? m_outputPorts[port] : std::string();
}

bool LoopbackMidiBackend::openInput(unsigned port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set before the checks, so a refused open marks this side closed even if it was open before.
    m_inputPort = -1;
    if (m_failInputOpen || m_serviceLost || port >= m_inputPorts.size())
        return false;
    m_inputPort = static_cast<int>(port);
    ++m_inputOpens;
    return true;
}

bool LoopbackMidiBackend::openOutput(unsigned port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputPort = -1;
    if (m_failOutputOpen || m_serviceLost || port >= m_outputPorts.size())
        return false;
    m_outputPort = static_cast<int>(port);
    ++m_outputOpens;
    return true;
}

void LoopbackMidiBackend::closeInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputPort = -1;
}

void LoopbackMidiBackend::closeOutput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputPort = -1;
}

bool LoopbackMidiBackend::send(const unsigned char* bytes, std::size_t count)
{
    Message message;
    SendListener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before any refusal, so sendAttempts includes sends refused for a closed port,
        // empty input, lost service or a fault knob.
        ++m_sendAttempts;
        if (m_outputPort < 0 || bytes == nullptr || count == 0)
            return false;
        if (m_serviceLost)
            return false;
        if (m_failSends != 0) {
            // Only a positive count runs down. A negative count stays as it is and fails every
            // send until failNextSends changes it.
            if (m_failSends > 0)
                --m_failSends;
            return false;
        }
        message.assign(bytes, bytes + count);
        m_sent.push_back(message);
        // The listener is copied under the lock and called after the lock is released, so it may
        // call send or inject without blocking on m_mutex.
        listener = m_listener;
    }
    if (listener)
        listener(message);
    return true;
}

void LoopbackMidiBackend::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_handler = std::move(handler);
}

bool LoopbackMidiBackend::inject(const Message& bytes)
{
    // inputOpen takes and releases m_mutex before m_handlerMutex is taken, so this path never
    // holds both locks at once.
    if (!inputOpen() || bytes.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (!m_handler)
        return false;
    // The handler runs with m_handlerMutex held. Every injected message gets a timestamp of 0.0.
    m_handler(0.0, bytes.data(), bytes.size());
    return true;
}

void LoopbackMidiBackend::setSendListener(SendListener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
}

LoopbackMidiBackend::Message LoopbackMidiBackend::takeSentBytes()
{
    Message all;
    // Built on takeSentMessages, so the list is taken in one locked swap and joined outside the
    // lock.
    for (const auto& message : takeSentMessages())
        all.insert(all.end(), message.begin(), message.end());
    return all;
}

std::vector<LoopbackMidiBackend::Message> LoopbackMidiBackend::takeSentMessages()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Message> sent;
    // The swap leaves m_sent empty, so each message is returned by only one take.
    sent.swap(m_sent);
    return sent;
}

int LoopbackMidiBackend::sendAttempts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sendAttempts;
}

bool LoopbackMidiBackend::inputOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputPort >= 0;
}

bool LoopbackMidiBackend::outputOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputPort >= 0;
}

int LoopbackMidiBackend::openedInputPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputPort;
}

int LoopbackMidiBackend::openedOutputPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputPort;
}

int LoopbackMidiBackend::inputOpenCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputOpens;
}

int LoopbackMidiBackend::outputOpenCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputOpens;
}

void LoopbackMidiBackend::setFailInputOpen(bool fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failInputOpen = fail;
}

void LoopbackMidiBackend::setFailOutputOpen(bool fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failOutputOpen = fail;
}

void LoopbackMidiBackend::failNextSends(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces any remaining count instead of adding to it. A count of 0 ends a failure that is
    // still running.
    m_failSends = count;
}

void LoopbackMidiBackend::setServiceLost(bool lost)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceLost = lost;
}

bool LoopbackMidiBackend::serviceLost()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceLost;
}
