/*
 * Plays sample words through an AudioHost. Construction initialises the host and maps dialog list
 * positions to output devices. Each play stops and closes the previous stream, opens a new one on
 * the configured device and starts it. The host's audio thread then pulls frames through
 * patestCallback into render, which walks the float buffer. Before that, setAudioData converts the
 * words into that buffer with wordToSample. The device id is saved and loaded as a four-byte
 * block.
 */
#include "core/audio/audio.h"

#include "core/files/atomicfile.h"
#include "core/audio/audiohost.h"
#include "core/base/logger.h"
#include "core/audio/portaudiohost.h"

#include <algorithm>

namespace {
constexpr uint16_t kMaxWord = 4095;
constexpr float kSilenceWord = 2048.0f;

void encodeDeviceId(uint32_t id, unsigned char (&block)[Audio::kConfigBlockSize])
{
    // Low byte first; id 258 becomes the bytes 2, 1, 0, 0.
    for (std::size_t i = 0; i < Audio::kConfigBlockSize; ++i)
        block[i] = static_cast<unsigned char>(id >> (8 * i));
}

uint32_t decodeDeviceId(const unsigned char (&block)[Audio::kConfigBlockSize])
{
    uint32_t id = 0;
    for (std::size_t i = 0; i < Audio::kConfigBlockSize; ++i)
        id |= static_cast<uint32_t>(block[i]) << (8 * i);
    return id;
}
} // namespace

Audio::Audio(Logger* logger) : Audio(logger, std::make_unique<PortAudioHost>()) {}

Audio::Audio(Logger* logger, std::unique_ptr<AudioHost> host) : m_logger(logger), m_host(std::move(host))
{
    m_initialized = m_host->initialize();
    if (!m_initialized)
        logLine("Pa_Initialize() error");
    buildDeviceMap();
}

Audio::~Audio()
{
    closeStream();
    // The library counts initialisations; ending one that never began would end another user's.
    if (m_initialized)
        m_host->terminate();
}

void Audio::buildDeviceMap()
{
    const int count = m_host->deviceCount();
    int entry = 0;
    // A negative count from a failing library skips the loop and leaves the map empty. Keys run
    // densely from 0 because `entry` counts only the devices that were accepted.
    for (int index = 0; index < count; ++index) {
        AudioDeviceInfo info;
        if (m_host->deviceInfo(index, info) && info.maxOutputChannels >= 2)
            m_devices[entry++] = index;
    }
}

std::string Audio::getAudioDeviceName(int deviceIndex) const
{
    AudioDeviceInfo info;
    // An index the host does not know gives an empty name.
    return m_host->deviceInfo(deviceIndex, info) ? info.name : std::string();
}

bool Audio::saveConfig(FILE* file) const
{
    if (!file)
        return false;
    unsigned char block[kConfigBlockSize];
    encodeDeviceId(m_deviceId, block);
    return std::fwrite(block, 1, sizeof block, file) == sizeof block;
}

bool Audio::saveConfig(AtomicFileWriter& writer) const
{
    unsigned char block[kConfigBlockSize];
    encodeDeviceId(m_deviceId, block);
    return writer.write(block, sizeof block);
}

bool Audio::loadConfig(FILE* file)
{
    if (!file)
        return false;
    unsigned char block[kConfigBlockSize];
    // A short read returns before the id is touched.
    if (std::fread(block, 1, sizeof block, file) != sizeof block)
        return false;
    // Taken as it is: an id that names no device falls back when the stream opens.
    m_deviceId = decodeDeviceId(block);
    return true;
}

float Audio::wordToSample(uint16_t word)
{
    // For example, 1024 gives (1024 − 2048) / 2048 = −0.5.
    return (static_cast<float>(std::min(word, kMaxWord)) - kSilenceWord) / kSilenceWord;
}

void Audio::setAudioData(const uint16_t* words, uint32_t count)
{
    // The callback reads the buffer, so it must be stopped before the buffer changes.
    stop();
    if (!words)
        count = 0;
    m_buffer.resize(count);
    std::transform(words, words + count, m_buffer.begin(), wordToSample);
}

bool Audio::play(bool loop, uint32_t rate)
{
    stop();
    // The position and loop flag below change only after the stream is closed, so the callback
    // cannot see them mid-change.
    closeStream();
    m_loop = loop;
    m_position = 0;
    m_playError.clear();
    if (!openStream(rate))
        return false;
    // Raised before the start: a fast device may play a short one-shot to its end before
    // the start returns, and that end must not be overwritten.
    m_playing = true;
    if (!m_host->startStream()) {
        m_playing = false;
        logLine("Pa_StartStream() error");
        failPlay("the audio output could not be started");
        return false;
    }
    m_running = true;
    return true;
}

void Audio::stop()
{
    if (!m_running)
        return;
    if (!m_host->stopStream())
        logLine("Pa_StopStream() error");
    // The state is cleared even when the library reports a failed stop.
    m_running = false;
    m_playing = false;
}

bool Audio::openStream(uint32_t rate)
{
    // The clamp keeps a large stored id from turning into a negative key. An id with no list entry
    // falls back to library device 0.
    const auto entry = m_devices.find(static_cast<int>(std::min<uint32_t>(m_deviceId, INT32_MAX)));
    const int device = entry != m_devices.end() ? entry->second : 0;

    // A vanished device (or none at all) has no info: the open fails like a refused one.
    AudioDeviceInfo info;
    if (!m_host->deviceInfo(device, info) || info.maxOutputChannels < 1) {
        logLine("Pa_OpenDefaultStream() error");
        // An initialised library that finds no device gives a plain message. A library that never
        // started adds its own error text through failPlay.
        if (m_initialized)
            m_playError = "no audio output device was found";
        else
            failPlay("the audio system could not be started");
        return false;
    }
    // Every channel of the device is opened, and render writes the same sample to each one.
    m_channelCount = info.maxOutputChannels;
    if (m_logger)
        m_logger->log("%d", m_channelCount);

    AudioStreamSettings settings;
    settings.device = device;
    settings.channelCount = m_channelCount;
    settings.suggestedLatency = info.defaultLowOutputLatency;
    settings.sampleRate = rate;
    settings.framesPerBuffer = kFramesPerBuffer;
    if (!m_host->openStream(settings, patestCallback, this)) {
        logLine("Pa_OpenDefaultStream() error");
        failPlay("the audio output could not be opened");
        return false;
    }
    m_streamOpen = true;
    return true;
}

void Audio::failPlay(const std::string& cause)
{
    const std::string library = m_host->errorText();
    // For example, "the audio output could not be opened (some library text)", or just the cause
    // when the library gave no text.
    m_playError = library.empty() ? cause : cause + " (" + library + ")";
}

void Audio::closeStream()
{
    // Stops first, so a running stream is never closed under the callback.
    stop();
    if (!m_streamOpen)
        return;
    if (!m_host->closeStream())
        logLine("Pa_CloseStream() error");
    m_streamOpen = false;
}

void Audio::patestCallback(float* output, unsigned long frames, void* userData)
{
    // `userData` is the `this` pointer that openStream handed to the host.
    static_cast<Audio*>(userData)->render(output, frames);
}

void Audio::render(float* output, unsigned long frames)
{
    const uint32_t length = static_cast<uint32_t>(m_buffer.size());
    const int channels = m_channelCount;
    for (unsigned long frame = 0; frame < frames; ++frame) {
        float sample = 0.0f;
        // Once past the end of a one-shot, the callback writes silence and clears the playing
        // flag. A looped buffer wraps to 0 and keeps playing. An empty looped buffer plays silence
        // without end.
        if (m_position < length) {
            sample = m_buffer[m_position];
            if (++m_position == length && m_loop)
                m_position = 0;
        } else if (!m_loop) {
            m_playing = false;
        }
        // fill_n returns the pointer past the channels it wrote, which moves `output` one frame
        // forward; two channels and 4096 frames fill 8192 floats.
        output = std::fill_n(output, channels, sample);
    }
}

void Audio::logLine(const char* text) const
{
    // Without a logger, nothing is written.
    if (m_logger)
        m_logger->log("%s", text);
}
