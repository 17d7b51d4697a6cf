#pragma once
#include "core/midi/midibackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

// Which MIDI service to ask for.
enum class MidiApiChoice_te { Default, Alsa, Jack };

// Reads the KARVENNA_MIDI_API value: "alsa" or "jack" (any case) force that service; no
// value means the default order. `valid` is false for anything else (which falls back to
// the default order).
MidiApiChoice_te parseMidiApiChoice(const char* value, bool* valid = nullptr);

// The real MIDI ports through RtMidi: one output client ("RtMidi Output Client") and one
// input client ("RtMidi Input Client", queue limit 100) on the same service. Without a
// forced choice the platform's default service is tried first and JACK when creating that
// client throws; when neither can be created the backend has no ports and every open
// fails. Every library error is caught and printed; none leaves this class.
class RtMidiBackend : public MidiBackend
{
public:
    // Honours KARVENNA_MIDI_API.
    RtMidiBackend();
    explicit RtMidiBackend(MidiApiChoice_te choice);
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    unsigned inputPortCount() override;
    unsigned outputPortCount() override;
    std::string inputPortName(unsigned port) override;
    std::string outputPortName(unsigned port) override;
    bool openInput(unsigned port) override;
    bool openOutput(unsigned port) override;
    void closeInput() override;
    void closeOutput() override;
    bool send(const unsigned char* bytes, std::size_t count) override;
    void setInputHandler(InputHandler handler) override;

    // "ALSA", "JACK" or "none": the service the clients were created on.
    std::string apiName() const;

private:
    bool createClients(int api);
    static void onMessage(double timestamp, std::vector<unsigned char>* message, void* self);

    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<RtMidiIn> m_in;
    bool m_inputOpen = false;
    bool m_outputOpen = false;
    std::mutex m_handlerMutex;
    InputHandler m_handler;
};
