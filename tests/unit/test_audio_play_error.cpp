// Why a preview did not start, in words the pages can show the user.
#include "core/audio/audio.h"
#include "support/fakeaudiohost.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Builds a player whose host has one stereo device named Out, lets configure break that host, and
// can hand back a raw pointer to the host the player now owns. No logger is given, so playError is
// the only report checked.
std::unique_ptr<Audio> playerOn(const std::function<void(FakeAudioHost&)>& configure, FakeAudioHost** host = nullptr)
{
    auto fake = std::make_unique<FakeAudioHost>();
    fake->devices = {{"Out", 2, 0.01}};
    configure(*fake);
    if (host != nullptr)
        *host = fake.get();
    return std::make_unique<Audio>(nullptr, std::move(fake));
}

TEST(AudioPlayError, SaysWhyThePlayerDidNotStart)
{
    struct Case {
        const char* what;
        std::function<void(FakeAudioHost&)> breakHost;
        const char* cause;
    };
    // Each cause is a fixed phrase, followed by the library's error text in parentheses when the
    // library gives any. In the second case the devices are cleared as well, and the failed
    // library start is what gets reported, not the missing device.
    const Case cases[] = {
        {"no device", [](FakeAudioHost& h) { h.devices.clear(); }, "no audio output device was found"},
        {"library not started",
         [](FakeAudioHost& h) {
             h.failInitialize = true;
             h.devices.clear();
             h.libraryErrorText = "Host API not found";
         },
         "the audio system could not be started (Host API not found)"},
        {"open refused",
         [](FakeAudioHost& h) {
             h.failOpen = true;
             h.libraryErrorText = "Device unavailable";
         },
         "the audio output could not be opened (Device unavailable)"},
        {"open refused, no words from the library", [](FakeAudioHost& h) { h.failOpen = true; },
         "the audio output could not be opened"},
        {"start refused",
         [](FakeAudioHost& h) {
             h.failStart = true;
             h.libraryErrorText = "Invalid sample rate";
         },
         "the audio output could not be started (Invalid sample rate)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto player = playerOn(c.breakHost);
        EXPECT_FALSE(player->play(false, 31250));
        EXPECT_EQ(player->playError(), c.cause);
    }
}

TEST(AudioPlayError, APlayThatStartsClearsTheLastCause)
{
    FakeAudioHost* host = nullptr;
    // Start fails first, so the player holds a cause before the successful play.
    const auto player = playerOn([](FakeAudioHost& h) { h.failStart = true; }, &host);
    EXPECT_FALSE(player->play(true, 31250));
    EXPECT_FALSE(player->playError().empty());
    // The host is still reachable through the pointer and can be repaired between plays.
    host->failStart = false;
    EXPECT_TRUE(player->play(true, 31250));
    // A play that starts resets the cause to empty, rather than keeping the last failure.
    EXPECT_EQ(player->playError(), "");
}

} // namespace
