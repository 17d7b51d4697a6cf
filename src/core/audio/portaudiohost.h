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
    // Once the JACK server PortAudio joined has gone, PortAudio is not shut down, and a
    // stream on a JACK device is neither opened, started, stopped nor closed (it is
    // forgotten); those calls fail with "the JACK server has gone".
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
    bool jackGone() const;
    // True (with the error text set) once the JACK server has gone.
    bool refusedForJack();

    void* m_stream = nullptr; // PaStream
    std::unique_ptr<ServerWatch> m_jackWatch; // while PortAudio is a client of a JACK server
    bool m_streamOnJack = false;
    RenderTarget m_target;
    std::string m_errorText;
};
