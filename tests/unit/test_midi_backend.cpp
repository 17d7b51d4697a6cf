#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/midi/rtmidibackend.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

// RtMidi's JACK output client frees its message ring only when it reached a server, so
// every client made while no server runs leaves 16 KB behind. That is the library's,
// not ours; the sanitizer build is told to let it pass.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:jack_ringbuffer_create\n";
}

namespace {
struct CountingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string&) override
    {
        last = message;
        ++count;
    }
    std::string last;
    int count = 0;
};

// Points JACK clients at a server that does not exist (the test main forbids starting one).
class NoJackServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("JACK_DEFAULT_SERVER");
        m_saved = old ? old : "";
        m_hadValue = old != nullptr;
        setenv("JACK_DEFAULT_SERVER", ("karvenna-absent-" + std::to_string(getpid())).c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadValue)
            setenv("JACK_DEFAULT_SERVER", m_saved.c_str(), 1);
        else
            unsetenv("JACK_DEFAULT_SERVER");
    }

private:
    std::string m_saved;
    bool m_hadValue = false;
};
} // namespace

TEST(MidiApiChoice, ReadsTheEnvironmentValue)
{
    struct Case {
        const char* value;
        MidiApiChoice_te choice;
        bool valid;
    };
    const Case cases[] = {
        {nullptr, MidiApiChoice_te::Default, true}, {"", MidiApiChoice_te::Default, true},
        {"alsa", MidiApiChoice_te::Alsa, true},     {"JACK", MidiApiChoice_te::Jack, true},
        {"Jack", MidiApiChoice_te::Jack, true},     {"jackd", MidiApiChoice_te::Default, false},
        {"core", MidiApiChoice_te::Default, false}, {"ja", MidiApiChoice_te::Default, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        bool valid = !c.valid;
        EXPECT_EQ(parseMidiApiChoice(c.value, &valid), c.choice);
        EXPECT_EQ(valid, c.valid);
    }
}

TEST_F(NoJackServer, JackWithoutAServerHasNoPortsAndFailsQuietly)
{
    RtMidiBackend backend(MidiApiChoice_te::Jack);
    EXPECT_EQ(backend.apiName(), "JACK");
    EXPECT_EQ(backend.inputPortCount(), 0u);
    EXPECT_EQ(backend.outputPortCount(), 0u);
    EXPECT_EQ(backend.inputPortName(0), "");
    EXPECT_FALSE(backend.openInput(0));
    EXPECT_FALSE(backend.openOutput(0));
    const unsigned char note[] = {0x90, 60, 100};
    EXPECT_FALSE(backend.send(note, sizeof note));
    backend.closeInput();
    backend.closeOutput();
}

TEST_F(NoJackServer, EveryApiChoiceBuildsWithoutThrowing)
{
    // Without an ALSA sequencer (headless machines) the default falls back to JACK and a
    // forced ALSA ends with no service at all; either way nothing may throw.
    const bool haveSequencer = std::filesystem::exists("/dev/snd/seq");
    for (auto choice : {MidiApiChoice_te::Default, MidiApiChoice_te::Alsa, MidiApiChoice_te::Jack}) {
        SCOPED_TRACE(static_cast<int>(choice));
        std::unique_ptr<RtMidiBackend> backend;
        ASSERT_NO_THROW(backend = std::make_unique<RtMidiBackend>(choice));
        if (!haveSequencer && choice == MidiApiChoice_te::Default) {
            EXPECT_EQ(backend->apiName(), "JACK");
        }
        if (!haveSequencer && choice == MidiApiChoice_te::Alsa) {
            EXPECT_EQ(backend->apiName(), "none");
            EXPECT_FALSE(backend->openInput(0));
            EXPECT_FALSE(backend->openOutput(0));
        }
    }
}

TEST_F(NoJackServer, MidiWithoutPortsReportsTheOpeningFailure)
{
    CountingNotifier notifier;
    Logger logger;
    MIDI midi(&logger, std::make_unique<RtMidiBackend>(MidiApiChoice_te::Jack), &notifier);
    EXPECT_TRUE(midi.getInputDeviceList().empty());
    EXPECT_TRUE(midi.getOutputDeviceList().empty());
    EXPECT_FALSE(midi.init());
    EXPECT_FALSE(midi.isMIDIopen());
    EXPECT_EQ(notifier.count, 1);
    EXPECT_EQ(notifier.last, "Could not open MIDI device");
}
