#pragma once
#include <string>

// What the preview player needs of an audio library: the output devices and one output
// stream of interleaved 32-bit floats at a time. PortAudio in the program; a fake whose
// callback a test pulls by hand in the unit tests.

struct AudioDeviceInfo {
    std::string name;
    int maxOutputChannels = 0;
    double defaultLowOutputLatency = 0.0; // seconds
};

struct AudioStreamSettings {
    int device = 0;
    int channelCount = 0;
    double suggestedLatency = 0.0; // seconds
    double sampleRate = 0.0;
    unsigned long framesPerBuffer = 0;
};

// Fills `frames` interleaved frames of the stream's channel count. Runs on the host's
// audio thread, so it must not allocate, lock or block.
using AudioRenderFn = void (*)(float* output, unsigned long frames, void* userData);

class AudioHost
{
public:
    virtual ~AudioHost() = default;

    // Every call below reports the library's success; the player logs failures.
    virtual bool initialize() = 0;
    virtual void terminate() = 0;

    // Negative when the library fails to count.
    virtual int deviceCount() = 0;
    // False when there is no such device (or the library is not initialised).
    virtual bool deviceInfo(int index, AudioDeviceInfo& info) = 0;

    // The host holds at most one stream; open is only asked while none is open.
    virtual bool openStream(const AudioStreamSettings& settings, AudioRenderFn render, void* userData) = 0;
    virtual bool startStream() = 0;
    // Returns once the render callback has stopped running.
    virtual bool stopStream() = 0;
    // Forgets the stream whatever the library answers.
    virtual bool closeStream() = 0;

    // The library's own words for why the last call failed; empty when it gave none.
    virtual std::string errorText() const = 0;
};
