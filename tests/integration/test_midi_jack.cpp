// MIDI on a real MIDI system: a JACK server of the test's own, a second RtMidi client as
// the instrument's end of the cable, and MIDI opening its ports by index through JACK.
#include "core/logger.h"
#include "core/midi.h"
#include "support/jackserver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <rtmidi/RtMidi.h>
#include <string>
#include <thread>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string&) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The far end of the cable: one JACK output and one JACK input port of its own.
class OtherEnd
{
public:
    OtherEnd() : m_out(RtMidi::UNIX_JACK, "Other End Out"), m_in(RtMidi::UNIX_JACK, "Other End In")
    {
        m_in.ignoreTypes(false, true, true);
        m_in.setCallback(&OtherEnd::collect, this);
        m_out.openVirtualPort("to karvenna");
        m_in.openVirtualPort("from karvenna");
    }

    // RtMidi's JACK client frees its buffers while the server's cycle may still read them;
    // closing first and leaving one cycle's grace keeps the test process from crashing.
    ~OtherEnd()
    {
        m_in.closePort();
        m_out.closePort();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    void send(const Bytes& message) { m_out.sendMessage(&message); }

    // Waits (bounded) until `count` bytes have come in.
    Bytes receive(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_received.size() >= count)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    static void collect(double, std::vector<unsigned char>* message, void* self)
    {
        auto* end = static_cast<OtherEnd*>(self);
        std::lock_guard<std::mutex> lock(end->m_mutex);
        end->m_received.insert(end->m_received.end(), message->begin(), message->end());
    }

    RtMidiOut m_out;
    RtMidiIn m_in;
    std::mutex m_mutex;
    Bytes m_received;
};

int findPort(const std::map<int, int>& ports, const std::function<std::string(int)>& nameOf, const std::string& part)
{
    for (const auto& entry : ports)
        if (nameOf(entry.first).find(part) != std::string::npos)
            return entry.first;
    return -1;
}

// Reads what reached MIDI's input ring, waiting (bounded) for `count` bytes.
Bytes drain(MIDI& midi, std::size_t count)
{
    Bytes received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (midi.dataAvailable())
            received.push_back(midi.getDataByte());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return received;
}

// Where two byte streams part, for a failure message that shows the spot.
std::string difference(const Bytes& got, const Bytes& expected)
{
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    auto hex = [at](const Bytes& bytes) {
        std::string text;
        char cell[4];
        for (std::size_t i = at < 4 ? 0 : at - 4; i < bytes.size() && i < at + 12; ++i) {
            std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
            text += cell;
        }
        return text;
    };
    return "got " + std::to_string(got.size()) + " bytes, expected " + std::to_string(expected.size()) +
           "; first difference at " + std::to_string(at) + "\n  got:      " + hex(got) + "\n  expected: " +
           hex(expected);
}

Bytes sysex(std::size_t length, unsigned char seed)
{
    Bytes message{0xF0, 0x7E, 0x00, 0x02, seed};
    while (message.size() < length - 1)
        message.push_back(static_cast<unsigned char>((message.size() * 37 + seed) & 0x7F));
    message.push_back(0xF7);
    return message;
}
} // namespace

TEST(MidiJack, BytesCrossBothWaysIntact)
{
    if (!JackServer::installed())
        GTEST_SKIP() << "jackd is not installed";
    JackServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ScopedEnv api("KARVENNA_MIDI_API", "jack");

    OtherEnd other;
    Logger logger;
    RecordingNotifier notifier;
    MIDI midi(&logger, nullptr, &notifier);
    const int in = findPort(midi.getInputDeviceList(), [&](int key) { return midi.getInputPortName(key); },
                            "to karvenna");
    const int out = findPort(midi.getOutputDeviceList(), [&](int key) { return midi.getOutputPortName(key); },
                             "from karvenna");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    midi.setInDeviceID(static_cast<unsigned char>(in));
    midi.setOutDeviceID(static_cast<unsigned char>(out));
    ASSERT_TRUE(midi.init()) << (notifier.messages.empty() ? "" : notifier.messages[0]);

    // Computer to instrument: the longest packet MIDI can send and channel messages.
    midi.setChannel(3);
    const Bytes longPacket = sysex(255, 0x09);
    midi.sendMIDIPacket(longPacket.data(), static_cast<unsigned char>(longPacket.size()));
    midi.sendNoteOn(60, 100);
    midi.sendProgramChange(2);
    Bytes expectedOut(longPacket);
    for (int i = 0; i < 2; ++i)
        expectedOut.insert(expectedOut.end(), {0x92, 0x3C, 0x64});
    for (unsigned char channel = 0; channel < 16; ++channel)
        for (int i = 0; i < 2; ++i)
            expectedOut.insert(expectedOut.end(), {static_cast<unsigned char>(0xC0 + channel), 0x02});
    const Bytes gotOut = other.receive(expectedOut.size());
    EXPECT_TRUE(gotOut == expectedOut) << difference(gotOut, expectedOut);

    // Instrument to computer.
    const Bytes incoming = sysex(400, 0x11);
    other.send(incoming);
    other.send({0x92, 0x3C, 0x64});
    other.send({0xB0, 0x07, 0x64});
    Bytes expectedIn(incoming);
    expectedIn.insert(expectedIn.end(), {0x92, 0x3C, 0x64, 0xB0, 0x07, 0x64});
    const Bytes gotIn = drain(midi, expectedIn.size());
    EXPECT_TRUE(gotIn == expectedIn) << difference(gotIn, expectedIn);
    EXPECT_FALSE(midi.takeOverrun());

    midi.close();
    EXPECT_TRUE(notifier.messages.empty());
}
