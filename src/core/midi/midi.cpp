#include "core/midi/midi.h"

#include "core/base/logger.h"
#include "core/midi/rtmidibackend.h"

MIDI::MIDI(Logger* logger, std::unique_ptr<MidiBackend> backend, ErrorNotifier* notifier)
    : m_backend(backend ? std::move(backend) : std::make_unique<RtMidiBackend>()),
      m_logger(logger),
      m_notifier(notifier ? notifier : &m_silentNotifier)
{
    setArrivalListener(nullptr);
    buildPortMaps();
}

MIDI::~MIDI()
{
    if (m_open)
        close();
    m_backend->setInputHandler(nullptr);
}

void MIDI::setArrivalListener(std::function<void()> listener)
{
    // The backend's handler is replaced as a whole: its promise that the old one has ended
    // covers the listener too.
    m_backend->setInputHandler(
        [this, listener = std::move(listener)](double timestamp, const unsigned char* bytes, std::size_t count) {
            inCallback(timestamp, bytes, count);
            if (listener)
                listener();
        });
}

void MIDI::setErrorNotifier(ErrorNotifier* notifier)
{
    m_notifier = notifier ? notifier : &m_silentNotifier;
}

void MIDI::buildPortMaps()
{
    // Read once: ports that appear later are listed after a restart.
    const unsigned outputs = m_backend->outputPortCount();
    for (unsigned i = 0; i < outputs; ++i)
        m_outputPorts[static_cast<int>(i)] = static_cast<int>(i);
    const unsigned inputs = m_backend->inputPortCount();
    for (unsigned i = 0; i < inputs; ++i)
        m_inputPorts[static_cast<int>(i)] = static_cast<int>(i);
}

std::string MIDI::getInputPortName(int key) const
{
    auto entry = m_inputPorts.find(key);
    return entry == m_inputPorts.end() ? std::string() : m_backend->inputPortName(static_cast<unsigned>(entry->second));
}

std::string MIDI::getOutputPortName(int key) const
{
    auto entry = m_outputPorts.find(key);
    return entry == m_outputPorts.end() ? std::string()
                                        : m_backend->outputPortName(static_cast<unsigned>(entry->second));
}

// --- settings block ---

bool MIDI::loadConfig(FILE* file)
{
    if (file == nullptr)
        return false;
    int bytes[kSettingsBlockSize];
    bool complete = true;
    for (int& byte : bytes) {
        byte = std::fgetc(file);
        complete = complete && byte != EOF;
    }
    if (bytes[0] != EOF)
        m_inDevice = static_cast<unsigned char>(bytes[0]);
    if (bytes[1] != EOF)
        m_outDevice = static_cast<unsigned char>(bytes[1]);
    if (bytes[2] != EOF) {
        if (!validChannel(bytes[2]) && m_logger)
            m_logger->log("MIDI channel %d out of range -> %d", bytes[2], kDefaultChannel);
        m_channel = validChannel(bytes[2]) ? static_cast<unsigned char>(bytes[2]) : kDefaultChannel;
    }
    if (bytes[3] != EOF) {
        if (m_logger)
            m_logger->log(bytes[3] != 0 ? "Use MIDI" : "Use burst HW");
        setUseMIDI(bytes[3] != 0);
    }
    if (bytes[4] != EOF)
        setBurstHWCOM(static_cast<unsigned char>(bytes[4]));
    // The divider is kept as read, so the file gets back what it held; the dialog shows a
    // damaged value at the nearest setting it offers.
    if (bytes[5] != EOF)
        m_burstSpeed = static_cast<unsigned char>(bytes[5]);
    return complete;
}

bool MIDI::saveConfig(FILE* file) const
{
    if (file == nullptr)
        return false;
    const unsigned char block[kSettingsBlockSize] = {
        m_inDevice, m_outDevice, m_channel, static_cast<unsigned char>(m_useMIDI ? 1 : 0), m_burstCom, m_burstSpeed};
    return std::fwrite(block, 1, sizeof block, file) == sizeof block;
}

// --- settings ---

void MIDI::setChannel(unsigned char channel)
{
    if (!validChannel(channel)) {
        if (m_logger)
            m_logger->log("MIDI channel %d out of range -> kept %d", channel, m_channel);
        return;
    }
    m_channel = channel;
}

void MIDI::setBurstSpeed(unsigned char divider)
{
    if (!validBurstSpeed(divider)) {
        if (m_logger)
            m_logger->log("Burst clock divider %d out of range -> kept %d", divider, m_burstSpeed);
        return;
    }
    m_burstSpeed = divider;
}

void MIDI::setUseMIDI(bool use)
{
    if (m_open)
        close();
    m_useMIDI = use;
}

void MIDI::setBurstHWCOM(unsigned char com)
{
    if (m_open)
        close();
    m_burstCom = com;
}

void MIDI::alwaysBurst(bool on)
{
    m_alwaysBurst = on;
    // Kept to 7 bits, as every variable byte inside a system-exclusive message is.
    const unsigned char divider = on ? (m_burstSpeed & 0x7F) : kDefaultBurstSpeed;
    if (m_logger)
        m_logger->log("sendBaudRate(%d)", divider);
    const unsigned char message[] = {0xF0, 0x01, 0x7A, divider, 0xF7};
    sendMIDIPacket(message, sizeof message);
}

// --- ports ---

int MIDI::portFor(const std::map<int, int>& ports, unsigned char key)
{
    // Fewer ports than when the index was saved: fall back to the first port.
    auto entry = ports.find(key);
    return entry == ports.end() ? 0 : entry->second;
}

bool MIDI::init(bool report)
{
    if (m_open)
        return true;
    if (!m_useMIDI)
        return false;
    if (!m_backend->openInput(static_cast<unsigned>(portFor(m_inputPorts, m_inDevice)))) {
        openFailed(report);
        return false;
    }
    if (!m_backend->openOutput(static_cast<unsigned>(portFor(m_outputPorts, m_outDevice)))) {
        // A half-open pair would keep filling the ring behind a closed door.
        m_backend->closeInput();
        openFailed(report);
        return false;
    }
    m_open = true;
    ++m_openings;
    m_sendFailureTold = false;
    return true;
}

void MIDI::openFailed(bool report)
{
    if (report)
        reportOpenFailure();
    else if (m_logger != nullptr)
        m_logger->log("Could not open MIDI device");
}

void MIDI::reportOpenFailure()
{
    m_notifier->notify("Could not open MIDI device", "Error");
}

void MIDI::close()
{
    if (m_useMIDI && m_open) {
        m_backend->closeInput();
        m_backend->closeOutput();
    }
    m_open = false;
}

// --- sending ---

void MIDI::sendTwice(const unsigned char* message, std::size_t length)
{
    // A message whose first send failed is not tried again.
    if (send(message, length))
        send(message, length);
}

bool MIDI::send(const unsigned char* message, std::size_t length)
{
    const bool delivered = m_backend->send(message, length);
    if (delivered)
        m_sendFailureTold = false;
    else if (m_open)
        sendFailed(message, length);
    return delivered;
}

void MIDI::sendFailed(const unsigned char* message, std::size_t length)
{
    if (m_logger != nullptr)
        m_logger->log("Could not send to MIDI device (%.2x, %d bytes)", message[0], static_cast<int>(length));
    // Ports on a service that has gone stay useless: closed, the next use tries to open
    // them again and says so when that fails.
    if (m_backend->serviceLost()) {
        if (m_logger != nullptr)
            m_logger->log("The MIDI service has gone: closing the MIDI ports");
        close();
    }
    // Told once per series: an edit dragged along, a program change to sixteen channels
    // or a sample dump would otherwise raise a box for every message. The flag is set
    // before the box, whose own event loop may bring further sends.
    if (m_sendFailureTold)
        return;
    m_sendFailureTold = true;
    m_notifier->notify("Could not send to MIDI device", "Error");
}

void MIDI::sendNoteOn(unsigned char note, unsigned char velocity)
{
    if (!m_useMIDI)
        return;
    const unsigned char message[] = {static_cast<unsigned char>(0x90 + m_channel - 1), note, velocity};
    sendTwice(message, sizeof message);
}

void MIDI::sendNoteOff(unsigned char note, unsigned char velocity)
{
    if (!m_useMIDI)
        return;
    const unsigned char message[] = {static_cast<unsigned char>(0x80 + m_channel - 1), note, velocity};
    sendTwice(message, sizeof message);
}

void MIDI::sendController(unsigned char controller, unsigned char value)
{
    if (!m_open || !m_useMIDI)
        return;
    const unsigned char message[] = {static_cast<unsigned char>(0xB0 + m_channel - 1), controller, value};
    sendTwice(message, sizeof message);
}

void MIDI::sendProgramChange(unsigned char program)
{
    if (!m_open || !m_useMIDI)
        return;
    for (unsigned char channel = 0; channel < 16; ++channel) {
        const unsigned char message[] = {static_cast<unsigned char>(0xC0 + channel), program};
        sendTwice(message, sizeof message);
    }
}

void MIDI::sendMIDIPacket(const unsigned char* bytes, unsigned char length)
{
    if (!m_useMIDI || bytes == nullptr || length == 0)
        return;
    send(bytes, length);
}

// --- receiving ---

void MIDI::inCallback(double, const unsigned char* bytes, std::size_t count)
{
    m_ring.append(bytes, count);
}

bool MIDI::dataAvailable() const
{
    return m_open && m_ring.hasData();
}

unsigned char MIDI::getDataByte()
{
    return m_open ? m_ring.take() : 0;
}

void MIDI::flush()
{
    if (m_open)
        m_ring.clear();
}

bool MIDI::takeOverrun()
{
    return m_ring.takeOverrun();
}
