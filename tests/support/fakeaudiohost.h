#pragma once
#include "core/audio/audiohost.h"

#include <string>
#include <vector>

// An audio host without a library: a device list to configure, failure switches, a
// record of every call, and a stream whose render callback the test runs by hand.
class FakeAudioHost : public AudioHost
{
public:
    struct Device {
        std::string name;
        int maxOutputChannels = 2;
        double defaultLowOutputLatency = 0.01;
    };

    // Setup.
    std::vector<Device> devices;
    int reportedDeviceCount = -1;     // >= 0 overrides devices.size() (negative: use the list)
    bool failDeviceCountWithError = false;
    bool failInitialize = false;
    bool failOpen = false;
    bool failStart = false;
    bool failStop = false;
    bool failClose = false;
    // Frames the callback renders inside startStream, as a fast device's audio thread may
    // do before the start call returns (the output is dropped).
    unsigned long framesRenderedDuringStart = 0;
    // What the library says of any failed call.
    std::string libraryErrorText;

    // What happened, one word per call: "initialize", "terminate", "open", "start", "stop", "close".
    std::vector<std::string> calls;
    AudioStreamSettings lastOpened;
    bool isOpen() const { return m_open; }
    bool isRunning() const { return m_running; }

    // Runs the render callback the way the audio thread would and returns the frames it
    // wrote, interleaved. Only a running stream renders; otherwise the result is empty.
    std::vector<float> pull(unsigned long frames);

    bool initialize() override;
    void terminate() override;
    int deviceCount() override;
    bool deviceInfo(int index, AudioDeviceInfo& info) override;
    bool openStream(const AudioStreamSettings& settings, AudioRenderFn render, void* userData) override;
    bool startStream() override;
    bool stopStream() override;
    bool closeStream() override;
    std::string errorText() const override { return libraryErrorText; }

private:
    bool m_open = false;
    bool m_running = false;
    AudioRenderFn m_render = nullptr;
    void* m_userData = nullptr;
};
