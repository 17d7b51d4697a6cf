#include "core/midi/rtmidibackend.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <rtmidi/RtMidi.h>
#include <thread>

namespace {
const char* const kApiVariable = "KARVENNA_MIDI_API";

bool equalsIgnoringCase(const char* text, const char* word)
{
    for (; *text && *word; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word)
            return false;
    return *text == '\0' && *word == '\0';
}
} // namespace

MidiApiChoice_te parseMidiApiChoice(const char* value, bool* valid)
{
    if (valid)
        *valid = true;
    if (value == nullptr || *value == '\0')
        return MidiApiChoice_te::Default;
    if (equalsIgnoringCase(value, "alsa"))
        return MidiApiChoice_te::Alsa;
    if (equalsIgnoringCase(value, "jack"))
        return MidiApiChoice_te::Jack;
    if (valid)
        *valid = false;
    return MidiApiChoice_te::Default;
}

namespace {
MidiApiChoice_te choiceFromEnvironment()
{
    const char* value = std::getenv(kApiVariable);
    bool valid = true;
    MidiApiChoice_te choice = parseMidiApiChoice(value, &valid);
    if (!valid)
        std::fprintf(stderr, "%s=%s is neither alsa nor jack; using the default MIDI service\n", kApiVariable,
                     value);
    return choice;
}
} // namespace

RtMidiBackend::RtMidiBackend() : RtMidiBackend(choiceFromEnvironment()) {}

RtMidiBackend::RtMidiBackend(MidiApiChoice_te choice)
{
    switch (choice) {
    case MidiApiChoice_te::Alsa:
        createClients(RtMidi::LINUX_ALSA);
        break;
    case MidiApiChoice_te::Jack:
        createClients(RtMidi::UNIX_JACK);
        break;
    case MidiApiChoice_te::Default:
        // Without an ALSA sequencer (a headless machine) the default client throws.
        if (!createClients(RtMidi::UNSPECIFIED))
            createClients(RtMidi::UNIX_JACK);
        break;
    }
    if (!m_in)
        return;
    try {
        m_in->setCallback(&RtMidiBackend::onMessage, this);
        // SysEx is what the instrument speaks; clock and active sensing are noise.
        m_in->ignoreTypes(false, true, true);
    } catch (const RtMidiError& error) {
        error.printMessage();
    }
}

RtMidiBackend::~RtMidiBackend()
{
    setInputHandler(nullptr);
    closeInput();
    closeOutput();
    // RtMidi's JACK output frees its message buffer on destruction while the server's
    // process cycle may still be reading it; one cycle's grace avoids that crash.
    if (m_out && m_out->getCurrentApi() == RtMidi::UNIX_JACK)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_out.reset();
    // Deleting the input client stops its thread, so no callback outlives this object.
    m_in.reset();
}

bool RtMidiBackend::createClients(int api)
{
    try {
        m_out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(api), "RtMidi Output Client");
        // Both clients on one service, so the two port lists belong together.
        m_in = std::make_unique<RtMidiIn>(m_out->getCurrentApi(), "RtMidi Input Client", 100);
        return true;
    } catch (const RtMidiError& error) {
        error.printMessage();
        m_in.reset();
        m_out.reset();
        return false;
    }
}

std::string RtMidiBackend::apiName() const
{
    if (!m_out)
        return "none";
    switch (m_out->getCurrentApi()) {
    case RtMidi::LINUX_ALSA:
        return "ALSA";
    case RtMidi::UNIX_JACK:
        return "JACK";
    default:
        return RtMidi::getApiName(m_out->getCurrentApi());
    }
}

unsigned RtMidiBackend::inputPortCount()
{
    if (!m_in)
        return 0;
    try {
        return m_in->getPortCount();
    } catch (const RtMidiError& error) {
        error.printMessage();
        return 0;
    }
}

unsigned RtMidiBackend::outputPortCount()
{
    if (!m_out)
        return 0;
    try {
        return m_out->getPortCount();
    } catch (const RtMidiError& error) {
        error.printMessage();
        return 0;
    }
}

std::string RtMidiBackend::inputPortName(unsigned port)
{
    if (!m_in || port >= inputPortCount())
        return std::string();
    try {
        return m_in->getPortName(port);
    } catch (const RtMidiError& error) {
        error.printMessage();
        return std::string();
    }
}

std::string RtMidiBackend::outputPortName(unsigned port)
{
    if (!m_out || port >= outputPortCount())
        return std::string();
    try {
        return m_out->getPortName(port);
    } catch (const RtMidiError& error) {
        error.printMessage();
        return std::string();
    }
}

bool RtMidiBackend::openInput(unsigned port)
{
    closeInput();
    // JACK would open an unconnected port for a number it does not know; refuse instead.
    if (port >= inputPortCount()) {
        std::fprintf(stderr, "MIDI input port %u does not exist\n", port);
        return false;
    }
    try {
        m_in->openPort(port, "RtMidi Input");
        m_inputOpen = true;
    } catch (const RtMidiError& error) {
        error.printMessage();
    }
    return m_inputOpen;
}

bool RtMidiBackend::openOutput(unsigned port)
{
    closeOutput();
    if (port >= outputPortCount()) {
        std::fprintf(stderr, "MIDI output port %u does not exist\n", port);
        return false;
    }
    try {
        m_out->openPort(port, "RtMidi Output");
        m_outputOpen = true;
    } catch (const RtMidiError& error) {
        error.printMessage();
    }
    return m_outputOpen;
}

void RtMidiBackend::closeInput()
{
    if (!m_inputOpen)
        return;
    m_inputOpen = false;
    try {
        m_in->closePort();
    } catch (const RtMidiError& error) {
        error.printMessage();
    }
}

void RtMidiBackend::closeOutput()
{
    if (!m_outputOpen)
        return;
    m_outputOpen = false;
    try {
        m_out->closePort();
    } catch (const RtMidiError& error) {
        error.printMessage();
    }
}

bool RtMidiBackend::send(const unsigned char* bytes, std::size_t count)
{
    // A closed JACK output would keep the message and send it at the next open.
    if (!m_outputOpen || bytes == nullptr || count == 0)
        return false;
    try {
        m_out->sendMessage(bytes, count);
        return true;
    } catch (const RtMidiError& error) {
        error.printMessage();
        return false;
    }
}

void RtMidiBackend::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_handler = std::move(handler);
}

void RtMidiBackend::onMessage(double timestamp, std::vector<unsigned char>* message, void* self)
{
    auto* backend = static_cast<RtMidiBackend*>(self);
    if (message == nullptr || message->empty())
        return;
    std::lock_guard<std::mutex> lock(backend->m_handlerMutex);
    if (backend->m_handler)
        backend->m_handler(timestamp, message->data(), message->size());
}
