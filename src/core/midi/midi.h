#pragma once
#include "core/base/errornotifier.h"
#include "core/midi/midibackend.h"
#include "core/midi/midiinputring.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

class Logger;

// The program's one door to the MIDI ports: opens and closes the configured pair of
// ports, sends channel messages and raw packets, and collects every received byte in the
// input ring that the receive parser drains on the GUI thread. It also keeps the settings
// of the external "burst" interface. That interface has no transport here: while it is
// selected the ports never open and nothing leaves, the baud-rate message included.
//
// Everything except the input callback runs on the GUI thread.
class MIDI
{
public:
    static constexpr unsigned char kDefaultChannel = 1;
    static constexpr unsigned char kDefaultBurstSpeed = 16; // 500,000 / 16 = 31,250 baud
    static constexpr int kSettingsBlockSize = 6;

    // Without a backend the real MIDI service is used (RtMidiBackend). Without a
    // notifier opening failures are not shown to anyone.
    explicit MIDI(Logger* logger, std::unique_ptr<MidiBackend> backend = nullptr,
                  ErrorNotifier* notifier = nullptr);
    ~MIDI();
    MIDI(const MIDI&) = delete;
    MIDI& operator=(const MIDI&) = delete;

    // Who hears about "Could not open MIDI device" and "Could not send to MIDI device";
    // null restores the silent one.
    void setErrorNotifier(ErrorNotifier* notifier);

    // --- settings block: six raw bytes at the file's current position ---
    // A byte that cannot be read leaves its setting as it was. False when the block was
    // short (or the handle null).
    bool loadConfig(FILE* file);
    // False when any byte could not be written (or the handle null).
    bool saveConfig(FILE* file) const;

    // --- settings ---
    // Position in the port list -> port number, as the service listed them at start.
    const std::map<int, int>& getInputDeviceList() const { return m_inputPorts; }
    const std::map<int, int>& getOutputDeviceList() const { return m_outputPorts; }
    // Name of an entry of the lists above, for the configuration dialog; empty if unknown.
    std::string getInputPortName(int key) const;
    std::string getOutputPortName(int key) const;

    // A changed port takes effect at the next init after a close.
    unsigned char getInDeviceID() const { return m_inDevice; }
    void setInDeviceID(unsigned char id) { m_inDevice = id; }
    unsigned char getOutDeviceID() const { return m_outDevice; }
    void setOutDeviceID(unsigned char id) { m_outDevice = id; }
    unsigned char getChannel() const { return m_channel; }
    // Channels outside 1..16 would make wrong status bytes; they are refused (logged).
    void setChannel(unsigned char channel);
    bool useMIDI() const { return m_useMIDI; }
    unsigned char getBurstHWCOM() const { return m_burstCom; }
    unsigned char getBurstSpeed() const { return m_burstSpeed; }
    // A divider outside 1..127 cannot travel in the baud-rate message; refused (logged).
    void setBurstSpeed(unsigned char divider);
    bool isMIDIopen() const { return m_open; }
    // How often the ports have been opened so far, by whoever opened them.
    unsigned long openings() const { return m_openings; }
    bool getBurstState() const { return m_alwaysBurst; }

    // Both close the ports first when they are open.
    void setUseMIDI(bool use);
    void setBurstHWCOM(unsigned char com);
    // Stores the flag and sends the baud-rate message F0 01 7A d F7, d = the divider when
    // on, 16 when off.
    void alwaysBurst(bool on);

    // --- ports ---
    // Opens the configured pair; true at once when already open; false with the burst
    // interface selected (silently) or when a port fails ("Could not open MIDI device";
    // nothing is left open). Without `report` a failure is only logged, for callers that
    // decide themselves how often the user hears of it.
    bool init(bool report = true);
    // Tells the user "Could not open MIDI device" through the notifier.
    void reportOpenFailure();
    void close();

    // --- sending: channel messages twice each, packets once ---
    // While the ports are open, a send that fails is logged, and the first failure of a
    // series tells the user "Could not send to MIDI device"; the series ends when a send
    // gets through or the ports are opened again. A failure because the MIDI service has
    // gone also closes the ports. With the ports closed, or the burst interface selected,
    // a message is dropped without a word.
    void sendNoteOn(unsigned char note, unsigned char velocity);
    void sendNoteOff(unsigned char note, unsigned char velocity);
    void sendController(unsigned char controller, unsigned char value);
    // To all sixteen channels; the configured channel is not used.
    void sendProgramChange(unsigned char program);
    void sendMIDIPacket(const unsigned char* bytes, unsigned char length);

    // --- receiving ---
    // Called by the backend with each received message (any thread).
    void inCallback(double timestamp, const unsigned char* bytes, std::size_t count);
    // Called on the backend's input thread after each received message has been put in
    // the ring, so whoever reads it can be woken. Once this returns, the previous listener
    // is no longer running and will not be called again; null removes it.
    void setArrivalListener(std::function<void()> listener);
    // False while the ports are closed.
    bool dataAvailable() const;
    // The next received byte; 0 while the ports are closed or nothing is there.
    unsigned char getDataByte();
    // Drops every received byte (and a pending overrun); nothing while closed.
    void flush();
    // True once after received bytes were refused because the ring was full: the
    // message being assembled then is incomplete.
    bool takeOverrun();

    // Idle hook of the main panel; the burst interface it would serve never opens.
    void handler() {}
    // Trace hooks of the parser and the jobs; the text is discarded.
    void log(const char*) {}
    void logerror(const char*) {}

private:
    void buildPortMaps();
    void openFailed(bool report);
    void sendTwice(const unsigned char* message, std::size_t length);
    bool send(const unsigned char* message, std::size_t length);
    void sendFailed(const unsigned char* message, std::size_t length);
    static int portFor(const std::map<int, int>& ports, unsigned char key);
    static bool validChannel(int channel) { return channel >= 1 && channel <= 16; }
    static bool validBurstSpeed(int divider) { return divider >= 1 && divider <= 127; }

    // The ring is declared before the backend so that the backend (and with it every
    // input callback) is gone before the ring is.
    MidiInputRing m_ring;
    std::unique_ptr<MidiBackend> m_backend;
    std::map<int, int> m_inputPorts;
    std::map<int, int> m_outputPorts;
    unsigned char m_inDevice = 0;
    unsigned char m_outDevice = 0;
    unsigned char m_channel = kDefaultChannel;
    unsigned char m_burstCom = 1;
    unsigned char m_burstSpeed = kDefaultBurstSpeed;
    Logger* m_logger;
    SilentErrorNotifier m_silentNotifier;
    ErrorNotifier* m_notifier;
    bool m_open = false;
    unsigned long m_openings = 0;
    bool m_sendFailureTold = false;
    bool m_useMIDI = true;
    bool m_alwaysBurst = false;
};
