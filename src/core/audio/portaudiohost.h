#pragma once
#include "core/audio/audiohost.h"
#include "core/base/jackserverwatch.h"

#include <memory>

// The audio host on PortAudio's default host API.
class PortAudioHost : public AudioHost
{
public:
    PortAudioHost() = default;
    ~PortAudioHost() override;
    PortAudioHost(const PortAudioHost&) = delete;
    PortAudioHost& operator=(const PortAudioHost&) = delete;

    bool initialize() override;
    // Does not shut PortAudio down once the JACK server it joined has gone.
    void terminate() override;
    int deviceCount() override;
    bool deviceInfo(int index, AudioDeviceInfo& info) override;
    bool openStream(const AudioStreamSettings& settings, AudioRenderFn render, void* userData) override;
    bool startStream() override;
    bool stopStream() override;
    bool closeStream() override;
    std::string errorText() const override { return m_errorText; }

    // What PortAudio's callback forwards to; its address is the stream's user data.
    struct RenderTarget {
        AudioRenderFn render = nullptr;
        void* userData = nullptr;
    };

private:
    // Keeps the library's text of a failed call for errorText.
    bool succeeded(int error);

    void* m_stream = nullptr; // PaStream
    std::unique_ptr<ServerWatch> m_jackWatch; // while PortAudio is a client of a JACK server
    RenderTarget m_target;
    std::string m_errorText;
};
