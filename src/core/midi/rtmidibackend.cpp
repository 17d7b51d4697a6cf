#include "core/midi/rtmidibackend.h"

#include "core/base/jackserverwatch.h"
#include "core/midi/midicallthread.h"
#include "core/midi/rtmidiclient.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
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

// Where RtMidi's input client delivers: shared with that client, which may outlive the
// backend when its service hangs.
struct RtMidiBackend::InputSink {
    std::mutex mutex;
    InputHandler handler;
};

// One RtMidi client with what its error callback reported. Shared with the calls queued on
// the call thread, so it lives as long as any of them.
struct RtMidiBackend::Client {
    Client(std::unique_ptr<RtMidiClient> client, std::shared_ptr<InputSink> sinkOfInput)
        : sink(std::move(sinkOfInput)), rtmidi(std::move(client))
    {
        rtmidi->setErrorCallback(&Client::onError, this);
    }

    // Runs one call and tells whether it failed: it threw, or it reported an error through
    // the callback (a warning too when `warningsFail`). The report is printed as RtMidi
    // prints what it throws or warns about.
    bool failed(const std::function<void()>& call, bool warningsFail)
    {
        takeReport();
        try {
            call();
        } catch (const RtMidiError& error) {
            error.printMessage();
            return true;
        }
        const std::optional<RtMidiError> report = takeReport();
        if (!report)
            return false;
        report->printMessage();
        const bool warning =
            report->getType() == RtMidiError::WARNING || report->getType() == RtMidiError::DEBUG_WARNING;
        return warningsFail || !warning;
    }

    static void onError(RtMidiError::Type type, const std::string& text, void* self)
    {
        auto* client = static_cast<Client*>(self);
        std::lock_guard<std::mutex> lock(client->mutex);
        if (!client->report)
            client->report.emplace(text, type);
    }

    std::optional<RtMidiError> takeReport()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::optional<RtMidiError> taken = std::move(report);
        report.reset();
        return taken;
    }

    // Declared before the library's client, so they outlive it and whatever it reports or
    // delivers while it goes.
    std::mutex mutex;
    std::optional<RtMidiError> report;
    std::shared_ptr<InputSink> sink;
    std::unique_ptr<RtMidiClient> rtmidi;
};

RtMidiBackend::RtMidiBackend() : RtMidiBackend(choiceFromEnvironment()) {}

RtMidiBackend::RtMidiBackend(MidiApiChoice_te choice) : RtMidiBackend(partsFor(choice)) {}

RtMidiBackend::RtMidiBackend(Parts parts)
    : m_calls(std::make_unique<MidiCallThread>(parts.callLimit)), m_sink(std::make_shared<InputSink>()),
      m_watch(std::move(parts.watch))
{
    if (parts.output) {
        m_api = parts.output->getCurrentApi();
        m_out = std::make_shared<Client>(std::move(parts.output), nullptr);
    }
    if (!parts.input)
        return;
    m_in = std::make_shared<Client>(std::move(parts.input), m_sink);
    // Set up before any call goes to the call thread, which then sees it done.
    m_in->failed(
        [this] {
            m_in->rtmidi->setCallback(&RtMidiBackend::onMessage, m_sink.get());
            // SysEx is what the instrument speaks; clock and active sensing are noise.
            m_in->rtmidi->ignoreTypes(false, true, true);
        },
        false);
}

RtMidiBackend::Parts RtMidiBackend::partsFor(MidiApiChoice_te choice)
{
    Parts parts;
    auto create = [&parts](RtMidi::Api api) {
        try {
            parts.output = makeRtMidiOutputClient(api, "RtMidi Output Client");
            // Both clients on one service, so the two port lists belong together.
            parts.input = makeRtMidiInputClient(parts.output->getCurrentApi(), "RtMidi Input Client", 100);
            return true;
        } catch (const RtMidiError& error) {
            error.printMessage();
            parts.input.reset();
            parts.output.reset();
            return false;
        }
    };
    switch (choice) {
    case MidiApiChoice_te::Alsa:
        create(RtMidi::LINUX_ALSA);
        break;
    case MidiApiChoice_te::Jack:
        create(RtMidi::UNIX_JACK);
        break;
    case MidiApiChoice_te::Default:
        // Without an ALSA sequencer (a headless machine) the default client throws.
        if (!create(RtMidi::UNSPECIFIED))
            create(RtMidi::UNIX_JACK);
        break;
    }
    if (parts.output && parts.output->getCurrentApi() == RtMidi::UNIX_JACK)
        parts.watch = std::make_unique<JackServerWatch>("Karvenna MIDI Watch");
    return parts;
}

RtMidiBackend::~RtMidiBackend()
{
    setInputHandler(nullptr);
    closeInput();
    closeOutput();
    // Closing a JACK client waits for its server, so the clients go on the call thread too,
    // one call each.
    const bool jack = m_api == RtMidi::UNIX_JACK;
    m_calls->post([out = std::move(m_out), jack]() mutable {
        // RtMidi's JACK output frees its message buffer on destruction while the server's
        // process cycle may still be reading it; one cycle's grace avoids that crash.
        if (out && jack)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        out.reset();
    });
    // Deleting the input client stops its thread, so nothing is delivered after this.
    m_calls->post([in = std::move(m_in)]() mutable { in.reset(); });
    m_calls->post([watch = std::move(m_watch)]() mutable { watch.reset(); });
    m_calls.reset();
}

std::string RtMidiBackend::apiName() const
{
    if (!m_out)
        return "none";
    switch (m_api) {
    case RtMidi::LINUX_ALSA:
        return "ALSA";
    case RtMidi::UNIX_JACK:
        return "JACK";
    default:
        return RtMidi::getApiName(static_cast<RtMidi::Api>(m_api));
    }
}

void RtMidiBackend::printNoAnswer(const char* call) const
{
    std::fprintf(stderr, "The MIDI service did not answer (%s) within %lld ms\n", call,
                 static_cast<long long>(m_calls->limit().count()));
}

unsigned RtMidiBackend::portCount(const std::shared_ptr<Client>& client)
{
    if (!client)
        return 0;
    const std::optional<unsigned> count = m_calls->run<unsigned>([client] {
        unsigned ports = 0;
        return client->failed([&] { ports = client->rtmidi->getPortCount(); }, false) ? 0u : ports;
    });
    if (!count)
        printNoAnswer("port count");
    return count.value_or(0);
}

std::string RtMidiBackend::portName(const std::shared_ptr<Client>& client, unsigned port)
{
    if (port >= portCount(client))
        return std::string();
    const std::optional<std::string> name = m_calls->run<std::string>([client, port] {
        std::string text;
        return client->failed([&] { text = client->rtmidi->getPortName(port); }, false) ? std::string() : text;
    });
    if (!name)
        printNoAnswer("port name");
    return name.value_or(std::string());
}

unsigned RtMidiBackend::inputPortCount()
{
    return portCount(m_in);
}

unsigned RtMidiBackend::outputPortCount()
{
    return portCount(m_out);
}

std::string RtMidiBackend::inputPortName(unsigned port)
{
    return portName(m_in, port);
}

std::string RtMidiBackend::outputPortName(unsigned port)
{
    return portName(m_out, port);
}

bool RtMidiBackend::openPort(const std::shared_ptr<Client>& client, unsigned port, const char* portName)
{
    // The clients of a server that went away stay dead, even when a new one starts.
    if (serviceLost()) {
        std::fprintf(stderr, "MIDI port %u not opened: the MIDI service has gone or does not answer\n", port);
        return false;
    }
    // JACK would open an unconnected port for a number it does not know; refuse instead.
    if (port >= portCount(client)) {
        std::fprintf(stderr, "MIDI port %u does not exist\n", port);
        return false;
    }
    const std::optional<bool> opened = m_calls->run<bool>([client, port, name = std::string(portName)] {
        return !client->failed([&] { client->rtmidi->openPort(port, name); }, false);
    });
    if (!opened) {
        printNoAnswer("open");
        // It may still open once the service answers; it is closed again then.
        m_calls->post([client] { client->failed([&] { client->rtmidi->closePort(); }, false); });
        return false;
    }
    if (*opened && serviceLost()) {
        closePort(client);
        return false;
    }
    return *opened;
}

void RtMidiBackend::closePort(const std::shared_ptr<Client>& client)
{
    auto close = [client] { client->failed([&] { client->rtmidi->closePort(); }, false); };
    // Without a server a JACK output waits a second for a process cycle that never comes;
    // nobody needs to wait with it.
    if (serviceLost()) {
        m_calls->post(close);
        return;
    }
    if (!m_calls->run<bool>([close] {
            close();
            return true;
        }))
        printNoAnswer("close");
}

bool RtMidiBackend::openInput(unsigned port)
{
    closeInput();
    m_inputOpen = openPort(m_in, port, "RtMidi Input");
    return m_inputOpen;
}

bool RtMidiBackend::openOutput(unsigned port)
{
    closeOutput();
    m_outputOpen = openPort(m_out, port, "RtMidi Output");
    return m_outputOpen;
}

void RtMidiBackend::closeInput()
{
    if (!m_inputOpen)
        return;
    m_inputOpen = false;
    closePort(m_in);
}

void RtMidiBackend::closeOutput()
{
    if (!m_outputOpen)
        return;
    m_outputOpen = false;
    closePort(m_out);
}

bool RtMidiBackend::send(const unsigned char* bytes, std::size_t count)
{
    // A closed JACK output would keep the message and send it at the next open.
    if (!m_outputOpen || bytes == nullptr || count == 0)
        return false;
    if (count > kMaxMessageBytes) {
        std::fprintf(stderr, "A MIDI message of %zu bytes was refused: at most %zu bytes go out at once\n", count,
                     kMaxMessageBytes);
        return false;
    }
    if (serviceLost()) {
        std::fprintf(stderr, "A MIDI message was not sent: the MIDI service has gone or does not answer\n");
        return false;
    }
    const std::optional<bool> sent =
        m_calls->run<bool>([client = m_out, message = std::vector<unsigned char>(bytes, bytes + count)] {
            return !client->failed([&] { client->rtmidi->sendMessage(message.data(), message.size()); }, true);
        });
    if (!sent)
        printNoAnswer("send");
    return sent.value_or(false);
}

bool RtMidiBackend::serviceLost()
{
    return (m_watch && m_watch->serverGone()) || m_calls->hung();
}

void RtMidiBackend::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_sink->mutex);
    m_sink->handler = std::move(handler);
}

void RtMidiBackend::onMessage(double timestamp, std::vector<unsigned char>* message, void* sink)
{
    auto* target = static_cast<InputSink*>(sink);
    if (message == nullptr || message->empty())
        return;
    std::lock_guard<std::mutex> lock(target->mutex);
    if (target->handler)
        target->handler(timestamp, message->data(), message->size());
}
