/*
 * Checks the audio player against a fake host that the player takes over at construction. Each
 * test first sets up the devices and failures on the host. It then drives play, stop, setAudioData
 * or the device and config methods and inspects what the host saw. Rendered sound is read by
 * pulling interleaved float frames from the host, the order of host calls from its calls record,
 * and diagnostics from captured log lines. Expected samples follow the 12-bit word mapping, where
 * 2048 is silence and 0 and 4095 are the extremes.
 */
#include "core/files/atomicfile.h"
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "support/fakeaudiohost.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An Audio on a fake host; the host stays reachable for setup and inspection.
struct Rig {
    // Declared before log and audio. Members are built in this order and destroyed in reverse, so
    // the capture attaches to a live logger and the Audio, destroyed first, can still log while it
    // shuts down.
    Logger logger;
    LogCapture log{logger};
    // Raw view of the host that the Audio owns. It is valid only while audio lives.
    FakeAudioHost* host = nullptr;
    std::unique_ptr<Audio> audio;

    explicit Rig(const std::vector<int>& outputChannelsPerDevice,
                 const std::function<void(FakeAudioHost&)>& configure = {})
    {
        auto fake = std::make_unique<FakeAudioHost>();
        for (std::size_t i = 0; i < outputChannelsPerDevice.size(); ++i)
            fake->devices.push_back({"dev" + std::to_string(i), outputChannelsPerDevice[i], 0.005 * (i + 1)});
        // Runs before the handoff, so every setting is in place when the Audio's constructor first
        // reaches the host.
        if (configure)
            configure(*fake);
        // Taken before the move, because fake is empty afterwards.
        host = fake.get();
        audio = std::make_unique<Audio>(&logger, std::move(fake));
    }

    bool logged(const std::string& line) const
    {
        // Whole-line equality, not a substring search: "2" does not match a line reading "256".
        for (const auto& l : log.lines)
            if (l == line)
                return true;
        return false;
    }
};

std::vector<uint16_t> rampWords(uint32_t count)
{
    std::vector<uint16_t> words(count);
    for (uint32_t i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>((i * 37 + 1) % 4096);
    return words;
}

// Every frame of `frames` (interleaved, `channels` wide) must hold `expected[frame]` on all channels.
void expectFrames(const std::vector<float>& frames, int channels, const std::vector<float>& expected)
{
    // The size check comes first so the loop never indexes past a short buffer. An ASSERT in a
    // void helper only returns from the helper, and the calling test carries on.
    ASSERT_EQ(frames.size(), expected.size() * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < expected.size(); ++f)
        for (int c = 0; c < channels; ++c)
            ASSERT_EQ(frames[f * channels + c], expected[f]) << "frame " << f << " channel " << c;
}

} // namespace

// ---- conversion and channels ----------------------------------------------------------

class AudioChannels : public ::testing::TestWithParam<int> {};

TEST_P(AudioChannels, EveryWordBecomesItsFloatOnEveryChannel)
{
    const int channels = GetParam();
    struct Case {
        uint16_t word;
        float sample;
    };
    // Each sample is (word - 2048) / 2048. So 1024 gives -0.5, 2049 gives 1/2048 = 0.00048828125,
    // and 4095 gives 2047/2048 = 0.99951171875.
    const Case cases[] = {
        {0, -1.0f},        {1, -0.99951171875f}, {1024, -0.5f},          {2047, -0.00048828125f},
        {2048, 0.0f},      {2049, 0.00048828125f}, {3072, 0.5f},          {4095, 0.99951171875f},
        // Words are 12-bit; anything above plays as the loudest word instead of overdriving.
        {4096, 0.99951171875f}, {65535, 0.99951171875f},
    };
    std::vector<uint16_t> words;
    std::vector<float> expected;
    for (const auto& c : cases) {
        words.push_back(c.word);
        expected.push_back(c.sample);
    }

    // One device whose output count is the parameter. The stream is expected to open with all of
    // those outputs.
    Rig rig({channels});
    rig.audio->setAudioData(words.data(), static_cast<uint32_t>(words.size()));
    ASSERT_TRUE(rig.audio->play(false, 31250));

    // The channel count is passed to the opened stream, reported back by getOutputChannelCount,
    // and written to the log as a bare number.
    EXPECT_EQ(rig.host->lastOpened.channelCount, channels);
    EXPECT_EQ(rig.audio->getOutputChannelCount(), channels);
    EXPECT_TRUE(rig.logged(std::to_string(channels)));
    // One frame is pulled per word, so every case plays before the one-shot ends.
    expectFrames(rig.host->pull(words.size()), channels, expected);
}

// 256 and more would wrap to nothing in an 8-bit count.
INSTANTIATE_TEST_SUITE_P(Counts, AudioChannels, ::testing::Values(2, 6, 128, 255, 256, 300));

// ---- one-shot and looped playback ----------------------------------------------------

struct PlaybackCase {
    const char* name;
    uint32_t length;
    bool loop;
    std::vector<unsigned long> pulls;
};

void PrintTo(const PlaybackCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioPlayback : public ::testing::TestWithParam<PlaybackCase> {};

// Expected output is rebuilt frame by frame across the pulls. n counts frames since play. A loop
// wraps with n % length, a one-shot is silent from n = length on, and an empty buffer is silent
// either way.
TEST_P(AudioPlayback, OutputFollowsTheBufferThenSilenceOrRepeats)
{
    const PlaybackCase& c = GetParam();
    const auto words = rampWords(c.length);
    Rig rig({2});
    rig.audio->setAudioData(words.data(), c.length);
    ASSERT_TRUE(rig.audio->play(c.loop, 31250));

    unsigned long done = 0;
    for (unsigned long frames : c.pulls) {
        std::vector<float> expected(frames);
        for (unsigned long i = 0; i < frames; ++i) {
            const unsigned long n = done + i;
            if (c.length == 0)
                expected[i] = 0.0f;
            else if (c.loop)
                expected[i] = Audio::wordToSample(words[n % c.length]);
            else
                expected[i] = n < c.length ? Audio::wordToSample(words[n]) : 0.0f;
        }
        // Each pull continues where the last stopped, so done carries the position from one pull
        // to the next.
        expectFrames(rig.host->pull(frames), 2, expected);
        done += frames;

        // A one-shot is over once a frame past its end was asked for; a loop never is.
        const bool pastEnd = done > c.length;
        EXPECT_EQ(rig.audio->isPlaying(), c.loop || !pastEnd) << "after " << done << " frames";
    }
    // The stream keeps running (silence) until someone stops it.
    EXPECT_TRUE(rig.host->isRunning());
}

// Pull sizes straddle the 4096-frame buffer that streams open with. For example, 5000 words fill
// one full pull and 904 frames of the next, then silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioPlayback,
    ::testing::Values(PlaybackCase{"OneShotShorterThanABuffer", 10, false, {4096}},
                      PlaybackCase{"OneShotAcrossABufferBoundary", 5000, false, {4096, 4096}},
                      PlaybackCase{"OneShotExactlyOneBuffer", 4096, false, {4096, 1}},
                      PlaybackCase{"EmptyOneShot", 0, false, {4096}},
                      PlaybackCase{"EmptyLoop", 0, true, {4096, 4096}},
                      PlaybackCase{"ShortLoopAcrossBuffers", 10, true, {4096, 4096, 4096}},
                      PlaybackCase{"LoopJustLongerThanABuffer", 4097, true, {4096, 4096, 7}},
                      PlaybackCase{"LoopWithOddPulls", 7, true, {3, 5, 11, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Audio, AOneShotThatEndsWhileTheStreamStartsIsNotPlaying)
{
    const auto words = rampWords(10);
    // The fake renders 4096 frames inside start, more than the 10 words. So play succeeds, yet the
    // sound has already ended by the time it returns, and isPlaying must report that.
    Rig rig({2}, [](FakeAudioHost& h) { h.framesRenderedDuringStart = 4096; });
    rig.audio->setAudioData(words.data(), 10);
    ASSERT_TRUE(rig.audio->play(false, 31250));
    EXPECT_FALSE(rig.audio->isPlaying());
}

TEST(Audio, SetAudioDataStopsPlaybackAndNewDataWaitsForPlay)
{
    const auto first = rampWords(10);
    const std::vector<uint16_t> second = {0, 4095, 1024};
    Rig rig({2});
    rig.audio->setAudioData(first.data(), 10);
    ASSERT_TRUE(rig.audio->play(true, 41667));
    // 25 frames leave the loop partway through its third pass when the new data arrives.
    rig.host->pull(25);

    // setAudioData stops the running stream. The host is no longer running and a pull renders no
    // frames at all, not even silence.
    rig.audio->setAudioData(second.data(), 3);
    EXPECT_FALSE(rig.audio->isPlaying());
    EXPECT_FALSE(rig.host->isRunning());
    EXPECT_TRUE(rig.host->pull(4).empty()) << "a stopped stream renders nothing";

    ASSERT_TRUE(rig.audio->play(false, 41667));
    // Words 0, 4095 and 1024 map to -1, 2047/2048 and -0.5. The fourth frame is silence because
    // the three-word one-shot has ended.
    expectFrames(rig.host->pull(4), 2, {-1.0f, 0.99951171875f, -0.5f, 0.0f});
}

TEST(Audio, PlayAgainStopsClosesAndStartsFromTheBeginning)
{
    const auto words = rampWords(100);
    Rig rig({2});
    rig.audio->setAudioData(words.data(), 100);
    ASSERT_TRUE(rig.audio->play(false, 15625));
    // Stops 60 frames into a 100-word sound, so a replay that resumed there would be visible.
    rig.host->pull(60);
    // Cleared so that only the replay's host calls are compared.
    rig.host->calls.clear();

    ASSERT_TRUE(rig.audio->play(false, 31250));
    // The old stream is stopped and closed before a new one opens at the new rate. The first frame
    // is word 0 again.
    EXPECT_EQ(rig.host->calls, (std::vector<std::string>{"stop", "close", "open", "start"}));
    EXPECT_EQ(rig.host->lastOpened.sampleRate, 31250.0);
    expectFrames(rig.host->pull(1), 2, {Audio::wordToSample(words[0])});
}

TEST(Audio, NullWordsWithACountPlaySilence)
{
    Rig rig({2});
    // A null buffer with a non-zero count plays silence. After 3 of the 1000 frames isPlaying is
    // already false, so the count alone keeps nothing playing.
    rig.audio->setAudioData(nullptr, 1000);
    ASSERT_TRUE(rig.audio->play(false, 31250));
    expectFrames(rig.host->pull(3), 2, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(rig.audio->isPlaying());
}

// ---- devices -------------------------------------------------------------------------

TEST(AudioDevices, OnlyDevicesWithTwoOrMoreOutputsAreOffered)
{
    struct Case {
        const char* name;
        std::vector<int> channels;
        // The map goes from list index to host device index.
        int reportedCount; // -1: the list's size
        bool countFails;
        std::map<int, int> expected;
    };
    // In the mixed case, devices 1, 3 and 4 (2, 8 and 2 outputs) become entries 0, 1 and 2, and
    // the 0- and 1-output devices are skipped. A failed count gives an empty list. A reported
    // count of 4 over two real devices lists only those two.
    const Case cases[] = {
        {"mono only", {1}, -1, false, {}},
        {"no outputs and mono", {0, 1}, -1, false, {}},
        {"one stereo", {2}, -1, false, {{0, 0}}},
        {"mixed", {0, 2, 1, 8, 2}, -1, false, {{0, 1}, {1, 3}, {2, 4}}},
        {"count error", {2, 2}, -1, true, {}},
        {"count beyond the devices that answer", {2, 2}, 4, false, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing by reference is fine here: the lambda runs inside the Rig constructor, while c
        // is alive.
        Rig rig(c.channels, [&](FakeAudioHost& host) {
            host.reportedDeviceCount = c.reportedCount;
            host.failDeviceCountWithError = c.countFails;
        });
        EXPECT_EQ(rig.audio->getAudioDevicesList(), c.expected);
    }
}

TEST(AudioDevices, NamesComeFromTheHost)
{
    Rig rig({2, 2});
    EXPECT_EQ(rig.audio->getAudioDeviceName(1), "dev1");
    // An index past the two devices gives an empty name rather than failing.
    EXPECT_EQ(rig.audio->getAudioDeviceName(2), "");
}

TEST(AudioDevices, TheConfiguredIdPicksTheStreamDeviceOrFallsBackToDeviceZero)
{
    // Listed: 0 → device 0, 1 → device 2, 2 → device 3 (device 1 is mono).
    const std::vector<int> channels = {2, 1, 4, 6};
    struct Case {
        uint32_t id;
        int device;
    };
    // Ids past the three listed entries fall back to device 0. That includes 3, 7, the top-bit
    // value and all ones, which tests an id used as an unsigned or wrapped value.
    const Case cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {7, 0}, {0x80000000u, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        Rig rig(channels);
        rig.audio->setAudioDeviceID(c.id);
        ASSERT_TRUE(rig.audio->play(false, 31250));
        // Every stream opens on the chosen device with its channel count and its suggested
        // latency, for example 0.015 for device 2, and with a 4096-frame buffer.
        const AudioStreamSettings& s = rig.host->lastOpened;
        EXPECT_EQ(s.device, c.device);
        EXPECT_EQ(s.channelCount, channels[c.device]);
        EXPECT_DOUBLE_EQ(s.suggestedLatency, 0.005 * (c.device + 1));
        EXPECT_EQ(s.framesPerBuffer, 4096u);
    }
}

TEST(AudioDevices, AFallbackDeviceThatCannotPlayFailsTheOpenWithoutTouchingTheHost)
{
    struct Case {
        const char* name;
        std::vector<int> channels;
    };
    const Case cases[] = {{"no devices at all", {}}, {"device 0 has no outputs", {0, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.channels);
        // Id 5 is past any list, so the fallback device 0 is used. It is either absent or has no
        // outputs.
        rig.audio->setAudioDeviceID(5);
        EXPECT_FALSE(rig.audio->play(false, 31250));
        EXPECT_FALSE(rig.audio->isPlaying());
        // The failure is logged under the open error text, yet the host's open is never called, as
        // the call count of zero shows.
        EXPECT_TRUE(rig.logged("Pa_OpenDefaultStream() error"));
        EXPECT_EQ(std::count(rig.host->calls.begin(), rig.host->calls.end(), "open"), 0);
    }
}

// ---- library failures ----------------------------------------------------------------

TEST(AudioFailures, LibraryErrorsAreLoggedAndPlayReportsWhetherItStarted)
{
    const auto words = rampWords(10);
    struct Case {
        const char* name;
        std::function<void(FakeAudioHost&)> breakHost;
        std::function<bool(Audio&)> act; // returns what play returned (true when not playing)
        const char* logLine;
        bool playResult;
    };
    auto playOnce = [](Audio& a) { return a.play(false, 31250); };
    auto playTwice = [](Audio& a) {
        a.play(false, 31250);
        return a.play(false, 31250);
    };
    // Plays a loop, so the stream is still running when stop is called and the host's stop is
    // reached.
    auto playAndStop = [](Audio& a) {
        bool started = a.play(true, 31250);
        a.stop();
        return started;
    };
    // Stop and close failures are only logged: play still returns true in those cases, while open
    // and start failures make play return false.
    const Case cases[] = {
        {"open", [](FakeAudioHost& h) { h.failOpen = true; }, playOnce, "Pa_OpenDefaultStream() error", false},
        {"start", [](FakeAudioHost& h) { h.failStart = true; }, playOnce, "Pa_StartStream() error", false},
        {"stop", [](FakeAudioHost& h) { h.failStop = true; }, playAndStop, "Pa_StopStream() error", true},
        // The failed close still counts as closed: the next stream opens and plays.
        {"close", [](FakeAudioHost& h) { h.failClose = true; }, playTwice, "Pa_CloseStream() error", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({2}, c.breakHost);
        rig.audio->setAudioData(words.data(), 10);
        EXPECT_EQ(c.act(*rig.audio), c.playResult);
        EXPECT_TRUE(rig.logged(c.logLine));
        // Only the failed-play cases must leave the player idle.
        if (!c.playResult) {
            EXPECT_FALSE(rig.audio->isPlaying());
        }
    }
}

TEST(AudioFailures, AStreamThatFailedToStartIsClosedBeforeTheNextOpen)
{
    Rig rig({2}, [](FakeAudioHost& h) { h.failStart = true; });
    EXPECT_FALSE(rig.audio->play(false, 31250));
    rig.host->failStart = false;
    rig.host->calls.clear();
    EXPECT_TRUE(rig.audio->play(false, 31250));
    // After a failed start the stream was opened but never started. The next play closes it
    // without a stop, then opens and starts a new one.
    EXPECT_EQ(rig.host->calls, (std::vector<std::string>{"close", "open", "start"}));
}

namespace {
// A fake host that hands its call record to the test when the Audio destroys it.
struct RecordingHost : FakeAudioHost {
    // Shared, so the record outlives the host, which the Audio destroys along with itself.
    std::shared_ptr<std::vector<std::string>> out;
    // Copies the record at destruction time, after the Audio's last host calls.
    ~RecordingHost() override { *out = calls; }
};
} // namespace

TEST(AudioLifecycle, DestructionStopsAndClosesARunningStreamAndEndsOnlyASuccessfulInit)
{
    struct Case {
        const char* name;
        bool initFails;
        bool play;
        std::vector<std::string> calls;
        const char* logLine; // nullptr: nothing logged
    };
    const Case cases[] = {
        {"idle", false, false, {"initialize", "terminate"}, nullptr},
        {"playing", false, true, {"initialize", "open", "start", "stop", "close", "terminate"}, nullptr},
        // The library counts initialisations; ending one that failed would end another user's.
        {"init failed", true, false, {"initialize"}, "Pa_Initialize() error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calls = std::make_shared<std::vector<std::string>>();
        auto host = std::make_unique<RecordingHost>();
        host->devices.push_back({"dev0", 2, 0.01});
        host->failInitialize = c.initFails;
        host->out = calls;
        Logger logger;
        LogCapture log(logger);
        {
            Audio audio(&logger, std::move(host));
            if (c.play) {
                ASSERT_TRUE(audio.play(true, 31250));
            }
        }
        EXPECT_EQ(*calls, c.calls);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        } else {
            EXPECT_EQ(log.lines.size(), c.play ? 1u : 0u) << "only the channel count";
        }
    }
}

// ---- settings block ------------------------------------------------------------------

TEST(AudioConfig, TheBlockIsTheDeviceIdInFourLittleEndianBytes)
{
    Rig rig({2});
    // The id 0x01020307 is written low byte first: 07 03 02 01.
    rig.audio->setAudioDeviceID(0x01020307u);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(rig.audio->saveConfig(file));
    std::rewind(file);
    unsigned char bytes[8] = {};
    // Asking for 8 bytes and getting 4 shows the block holds nothing after the id.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0x07, 0x03, 0x02, 0x01}));

    Rig other({2});
    std::rewind(file);
    // A fresh Audio reads the same bytes back and takes the id.
    ASSERT_TRUE(other.audio->loadConfig(file));
    EXPECT_EQ(other.audio->getAudioDeviceID(), 0x01020307u);
    std::fclose(file);
}

TEST(AudioConfig, AShortBlockOrNoFileChangesNothing)
{
    // Every length below four is too short. loadConfig reports failure and keeps the id set
    // before, 3.
    for (std::size_t available = 0; available < 4; ++available) {
        SCOPED_TRACE(std::to_string(available) + " bytes");
        Rig rig({2});
        rig.audio->setAudioDeviceID(3);
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        const unsigned char bytes[4] = {9, 9, 9, 9};
        std::fwrite(bytes, 1, available, file);
        std::rewind(file);
        EXPECT_FALSE(rig.audio->loadConfig(file));
        EXPECT_EQ(rig.audio->getAudioDeviceID(), 3u);
        std::fclose(file);
    }
    Rig rig({2});
    rig.audio->setAudioDeviceID(3);
    // A null file fails both ways and leaves the id alone.
    EXPECT_FALSE(rig.audio->loadConfig(nullptr));
    EXPECT_FALSE(rig.audio->saveConfig(static_cast<FILE*>(nullptr)));
    EXPECT_EQ(rig.audio->getAudioDeviceID(), 3u);
}

TEST(AudioConfig, SavesThroughAnAtomicWriter)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("karvenna_audio_cfg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    Rig rig({2});
    // 258 is 0x102, so the file must hold 02 01 00 00.
    rig.audio->setAudioDeviceID(258);
    {
        AtomicFileWriter writer(path.string());
        ASSERT_TRUE(rig.audio->saveConfig(writer));
        // Commit is what makes the bytes appear at path. The writer's scope ends before the file
        // is read.
        ASSERT_TRUE(writer.commit());
    }
    const std::string bytes = readFileText(path);
    EXPECT_EQ(bytes, std::string("\x02\x01\x00\x00", 4));
    std::filesystem::remove(path);
}
