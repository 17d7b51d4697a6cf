#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AtomicFileWriter;
class AudioHost;
class Logger;

// Previews 12-bit sample words (2048 = silence) through the computer's audio output, once
// or looped, at the rate the caller gives. Each play opens a new output stream on the
// configured device, so a changed device counts from the next play. Library errors go to
// the log only.
//
// Threads: everything runs on the GUI thread except the render callback, which runs on
// the audio thread and reads the play buffer without a lock. That is safe because the
// buffer, its length, the loop flag and the position change only while the stream is
// stopped; the playing flag is the one thing both sides touch while it runs.
class Audio
{
public:
    static constexpr unsigned long kFramesPerBuffer = 4096;
    static constexpr std::size_t kConfigBlockSize = 4;

    // Plays through PortAudio.
    explicit Audio(Logger* logger);
    // Plays through the given host (tests pass a fake).
    Audio(Logger* logger, std::unique_ptr<AudioHost> host);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Position in the configuration dialog's list → library device index; only devices
    // with two or more output channels are offered.
    const std::map<int, int>& getAudioDevicesList() const { return m_devices; }
    // The library's name of a device index (as found in getAudioDevicesList's values).
    std::string getAudioDeviceName(int deviceIndex) const;
    uint32_t getAudioDeviceID() const { return m_deviceId; }
    void setAudioDeviceID(uint32_t id) { m_deviceId = id; }

    // The 4-byte settings block: the device id, little-endian. Nothing happens with a null
    // handle. A block that cannot be read whole leaves the id as it was (returns false).
    bool saveConfig(FILE* file) const;
    bool saveConfig(AtomicFileWriter& writer) const;
    bool loadConfig(FILE* file);

    // Stops playback, then makes `count` words the play buffer. Call before play.
    void setAudioData(const uint16_t* words, uint32_t count);
    // Plays the buffer from its start; true when the stream started.
    bool play(bool loop, uint32_t rate);
    // Why the last play did not start, in words for the user; empty after one that did.
    const std::string& playError() const { return m_playError; }
    // Stops the stream (it stays open) and clears the playing state.
    void stop();
    // Samples of the buffer are still being played.
    bool isPlaying() const { return m_playing.load(); }
    // Channels of the last stream opened (0 before the first).
    int getOutputChannelCount() const { return m_channelCount; }

    // The word → float mapping of the play buffer: 0 → −1.0, 2048 → 0.0, 4095 → 0.99951171875;
    // words above 4095 count as 4095.
    static float wordToSample(uint16_t word);

    // The stream's render callback; `userData` is the Audio object.
    static void patestCallback(float* output, unsigned long frames, void* userData);

private:
    void buildDeviceMap();
    bool openStream(uint32_t rate);
    // Notes why playing failed: `cause`, and the library's words when it gave some.
    void failPlay(const std::string& cause);
    void closeStream();
    void render(float* output, unsigned long frames);
    void logLine(const char* text) const;

    Logger* m_logger;
    std::unique_ptr<AudioHost> m_host;
    bool m_initialized = false;

    std::map<int, int> m_devices;
    uint32_t m_deviceId = 0;
    bool m_streamOpen = false;
    bool m_running = false;
    bool m_loop = false;
    std::atomic<bool> m_playing{false};
    // Wide on purpose: devices report up to hundreds of output channels.
    int m_channelCount = 0;
    std::vector<float> m_buffer;
    uint32_t m_position = 0;
    std::string m_playError;
};
