// Plays through real PortAudio into an ALSA file PCM and reads back what reached it.
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kCaptureDevice = "karvenna_capture";

std::vector<float> readFloats(const fs::path& path)
{
    const std::string bytes = readFileText(path);
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

// Index of the first frame with any non-zero channel, or the frame count when all are silent.
std::size_t firstSoundingFrame(const std::vector<float>& floats, std::size_t channels)
{
    for (std::size_t i = 0; i < floats.size(); ++i)
        if (floats[i] != 0.0f)
            return i / channels;
    return floats.size() / channels;
}

std::vector<uint16_t> knownWords()
{
    // Starts with a sounding word (the device writes silence of its own before the stream's
    // first buffer); holds the extremes and a silent word inside.
    std::vector<uint16_t> words = {4095, 0, 1, 2047, 2048, 2049, 1024, 3072};
    for (uint16_t i = 0; i < 1000; ++i)
        words.push_back(static_cast<uint16_t>((i * 97u + 5u) % 4096u));
    return words;
}

} // namespace

class AudioAlsa : public ::testing::TestWithParam<uint32_t>
{
protected:
    static fs::path s_dir;

    // ALSA reads its configuration once per process, so the private HOME is in place
    // before the first Pa_Initialize and stays for every test of this program.
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("karvenna_alsa_" + std::to_string(getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        std::string config = readFileText(fs::path(KARVENNA_SOURCE_DIR) / "tests/integration/alsa/asoundrc.in");
        const std::string placeholder = "@CAPTURE_DIR@";
        config.replace(config.find(placeholder), placeholder.size(), s_dir.string());
        std::ofstream(s_dir / ".asoundrc") << config;
        setenv("HOME", s_dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", s_dir.c_str(), 1);
        unsetenv("ALSA_CONFIG_PATH");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static int captureDeviceKey(const Audio& audio)
    {
        for (const auto& [key, device] : audio.getAudioDevicesList())
            if (audio.getAudioDeviceName(device) == kCaptureDevice)
                return key;
        return -1;
    }

    // The file PCM is not paced: a running stream writes hundreds of megabytes a second.
    // Waits (bounded in time and in file size) until the one-shot has ended.
    static bool waitForOneShotEnd(const Audio& audio, const fs::path& path)
    {
        for (int attempt = 0; attempt < 10000; ++attempt) {
            if (!audio.isPlaying())
                return true;
            std::error_code ec;
            if (fs::file_size(path, ec) > kMaxCaptureBytes)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    static constexpr std::uintmax_t kMaxCaptureBytes = 256u << 20;
};

fs::path AudioAlsa::s_dir;

TEST_P(AudioAlsa, OneShotWritesExactlyTheSamplesOnEveryChannelThenSilence)
{
    const uint32_t rate = GetParam();
    const fs::path capture = s_dir / ("capture_" + std::to_string(rate) + ".raw");
    const auto words = knownWords();

    Logger logger;
    LogCapture log(logger);
    auto audio = std::make_unique<Audio>(&logger);
    const int key = captureDeviceKey(*audio);
    ASSERT_GE(key, 0) << "PortAudio lists no output device named " << kCaptureDevice
                      << " (is the test's .asoundrc read?)";
    audio->setAudioDeviceID(static_cast<uint32_t>(key));
    audio->setAudioData(words.data(), static_cast<uint32_t>(words.size()));
    ASSERT_TRUE(audio->play(false, rate)) << ::testing::PrintToString(log.lines);

    const std::size_t channels = static_cast<std::size_t>(audio->getOutputChannelCount());
    ASSERT_GE(channels, 2u);
    EXPECT_TRUE(log.contains(std::to_string(channels)));
    const bool ended = waitForOneShotEnd(*audio, capture);
    audio->stop();
    EXPECT_FALSE(audio->isPlaying());
    // Closing the stream (with the library) flushes what the file PCM still holds.
    audio.reset();
    ASSERT_TRUE(ended) << "the one-shot never ended";
    ASSERT_LE(fs::file_size(capture), kMaxCaptureBytes);

    // Device silence first, then exactly the sound on every channel, then only silence.
    const auto floats = readFloats(capture);
    ASSERT_EQ(floats.size() % channels, 0u) << "the capture holds whole frames";
    const std::size_t frames = floats.size() / channels;
    const std::size_t start = firstSoundingFrame(floats, channels);
    ASSERT_GT(frames, start + words.size()) << "the sound and some silence after it";
    for (std::size_t f = start; f < frames; ++f) {
        const std::size_t n = f - start;
        const float expected = n < words.size() ? (static_cast<float>(words[n]) - 2048.0f) / 2048.0f : 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            ASSERT_EQ(floats[f * channels + c], expected) << "frame " << n << " of the sound, channel " << c;
    }
    fs::remove(capture);
}

INSTANTIATE_TEST_SUITE_P(InstrumentRates, AudioAlsa, ::testing::Values(15625u, 31250u, 41667u));
