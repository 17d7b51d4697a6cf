// MIDI on ALSA's sequencer, which reports a message it could not send only as a warning:
// the user must still hear of it. Needs the sequencer device (/dev/snd/seq).
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/midi/rtmidibackend.h"
#include "support/jackmidipeer.h"
#include "support/scopedenv.h"

#include <chrono>
#include <filesystem>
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

// The far end of the cable: two virtual ports on the sequencer; what arrives is collected.
class AlsaFarEnd
{
public:
    AlsaFarEnd() : m_out(RtMidi::LINUX_ALSA, "Far End Out"), m_in(RtMidi::LINUX_ALSA, "Far End In")
    {
        m_in.ignoreTypes(false, true, true);
        m_in.setCallback(&AlsaFarEnd::collect, this);
        m_out.openVirtualPort("far out");
        m_in.openVirtualPort("far in");
    }
    ~AlsaFarEnd() { m_in.cancelCallback(); }

    // Waits (bounded, only against a hang) until `count` bytes have come.
    Bytes receive(std::size_t count)
    {
        for (int waited = 0; waited < 5000; ++waited) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_received.size() >= count)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    static void collect(double, std::vector<unsigned char>* message, void* self)
    {
        auto* far = static_cast<AlsaFarEnd*>(self);
        std::lock_guard<std::mutex> lock(far->m_mutex);
        far->m_received.insert(far->m_received.end(), message->begin(), message->end());
    }

    std::mutex m_mutex;
    Bytes m_received;
    RtMidiOut m_out;
    RtMidiIn m_in; // last: gone first, so nothing arrives into a destroyed member
};

TEST(MidiAlsa, AMessageTheSequencerRefusesIsToldAndTheNextOneArrives)
{
    if (!std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq)";
    ScopedEnv api("KARVENNA_MIDI_API", "alsa");
    AlsaFarEnd far;
    Logger logger;
    RecordingNotifier notifier;
    auto made = std::make_unique<RtMidiBackend>(MidiApiChoice_te::Alsa);
    ASSERT_EQ(made->apiName(), "ALSA");
    RtMidiBackend* backend = made.get();
    MIDI midi(&logger, std::move(made), &notifier);
    const int in = findInputPort(midi, "far out");
    const int out = findOutputPort(midi, "far in");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    midi.setInDeviceID(static_cast<unsigned char>(in));
    midi.setOutDeviceID(static_cast<unsigned char>(out));
    ASSERT_TRUE(midi.init());

    // A note-on without its velocity: ALSA's encoder refuses it and RtMidi only warns.
    const Bytes incomplete{0x90, 0x3C};
    EXPECT_FALSE(backend->send(incomplete.data(), incomplete.size()));
    midi.sendMIDIPacket(incomplete.data(), static_cast<unsigned char>(incomplete.size()));
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Could not send to MIDI device"});

    midi.sendNoteOn(60, 100);
    const Bytes expected{0x90, 0x3C, 0x64, 0x90, 0x3C, 0x64};
    EXPECT_EQ(far.receive(expected.size()), expected);
    EXPECT_TRUE(midi.isMIDIopen()) << "the sequencer is still there";
    midi.close();
}

} // namespace
