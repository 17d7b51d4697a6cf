#include "core/audio/portaudiohost.h"

#include "core/base/jackserverwatch.h"

#include <cstdio>
#include <portaudio.h>

namespace {
int forwardToRenderTarget(const void* /*input*/, void* output, unsigned long frames,
                          const PaStreamCallbackTimeInfo* /*timeInfo*/, PaStreamCallbackFlags /*statusFlags*/,
                          void* userData)
{
    auto* target = static_cast<PortAudioHost::RenderTarget*>(userData);
    target->render(static_cast<float*>(output), frames, target->userData);
    // The stream never ends by itself; only stop or close end it.
    return paContinue;
}
} // namespace

bool PortAudioHost::succeeded(int error)
{
    const char* text = error != paNoError ? Pa_GetErrorText(error) : nullptr;
    m_errorText = text != nullptr ? text : "";
    return error == paNoError;
}

PortAudioHost::~PortAudioHost()
{
    closeStream();
}

bool PortAudioHost::initialize()
{
    if (!succeeded(Pa_Initialize()))
        return false;
    // PortAudio lists JACK only when it became a client of a running server.
    if (Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0)
        m_jackWatch = std::make_unique<JackServerWatch>("Karvenna Audio Watch");
    return true;
}

bool PortAudioHost::jackGone() const
{
    return m_jackWatch && m_jackWatch->serverGone();
}

bool PortAudioHost::refusedForJack()
{
    if (!jackGone())
        return false;
    m_errorText = "the JACK server has gone";
    return true;
}

void PortAudioHost::terminate()
{
    // PortAudio's JACK part asserts when its server is gone and ends the program, so
    // after that the library is left as it is: the process is ending anyway.
    const bool gone = jackGone();
    m_jackWatch.reset();
    if (gone) {
        std::fprintf(stderr, "The JACK server has gone: PortAudio is not shut down\n");
        return;
    }
    Pa_Terminate();
}

int PortAudioHost::deviceCount()
{
    return Pa_GetDeviceCount();
}

bool PortAudioHost::deviceInfo(int index, AudioDeviceInfo& info)
{
    const PaDeviceInfo* device = Pa_GetDeviceInfo(index);
    if (!device)
        return false;
    info.name = device->name ? device->name : "";
    info.maxOutputChannels = device->maxOutputChannels;
    info.defaultLowOutputLatency = device->defaultLowOutputLatency;
    return true;
}

bool PortAudioHost::openStream(const AudioStreamSettings& settings, AudioRenderFn render, void* userData)
{
    m_errorText.clear();
    if (m_stream || !render)
        return false;
    m_target = RenderTarget{render, userData};

    PaStreamParameters output{};
    output.device = settings.device;
    output.channelCount = settings.channelCount;
    output.sampleFormat = paFloat32; // interleaved
    output.suggestedLatency = settings.suggestedLatency;
    output.hostApiSpecificStreamInfo = nullptr;

    const PaDeviceInfo* device = Pa_GetDeviceInfo(settings.device);
    const bool onJack = device != nullptr && device->hostApi == Pa_HostApiTypeIdToHostApiIndex(paJACK);
    if (onJack && refusedForJack())
        return false;

    PaStream* stream = nullptr;
    PaError err = Pa_OpenStream(&stream, nullptr, &output, settings.sampleRate, settings.framesPerBuffer, paNoFlag,
                                forwardToRenderTarget, &m_target);
    if (!succeeded(err))
        return false;
    m_stream = stream;
    m_streamOnJack = onJack;
    return true;
}

// A stream on a JACK server that has gone is left alone: PortAudio would wait for the
// server for ever to stop it, and assert when closing it.

bool PortAudioHost::startStream()
{
    m_errorText.clear();
    if (m_streamOnJack && refusedForJack())
        return false;
    return m_stream && succeeded(Pa_StartStream(static_cast<PaStream*>(m_stream)));
}

bool PortAudioHost::stopStream()
{
    m_errorText.clear();
    if (m_streamOnJack && refusedForJack())
        return false;
    return m_stream && succeeded(Pa_StopStream(static_cast<PaStream*>(m_stream)));
}

bool PortAudioHost::closeStream()
{
    if (!m_stream)
        return true;
    void* stream = m_stream;
    const bool onJack = m_streamOnJack;
    m_stream = nullptr;
    m_streamOnJack = false;
    if (onJack && refusedForJack())
        return false;
    return succeeded(Pa_CloseStream(static_cast<PaStream*>(stream)));
}
