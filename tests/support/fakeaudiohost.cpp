/*
 * Stands in for an audio library: each call appends its word to `calls`, the failure switches pick
 * the return values, and `m_open`/`m_running` follow open, start, stop and close. A stream renders
 * only after `openStream` then `startStream` succeed; `pull` then runs the stored callback by
 * hand, and `startStream` may itself pull before returning.
 */
#include "support/fakeaudiohost.h"

#include <cmath>

bool FakeAudioHost::initialize()
{
    calls.push_back("initialize");
    return !failInitialize;
}

void FakeAudioHost::terminate()
{
    calls.push_back("terminate");
}

int FakeAudioHost::deviceCount()
{
    if (failDeviceCountWithError)
        return -9999; // the library's "not initialised"
    // The override can disagree with the list: with 3 reported and one device, `deviceInfo` still
    // answers false for indexes 1 and 2.
    return reportedDeviceCount >= 0 ? reportedDeviceCount : static_cast<int>(devices.size());
}

bool FakeAudioHost::deviceInfo(int index, AudioDeviceInfo& info)
{
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size())
        return false;
    const Device& device = devices[static_cast<std::size_t>(index)];
    info.name = device.name;
    info.maxOutputChannels = device.maxOutputChannels;
    info.defaultLowOutputLatency = device.defaultLowOutputLatency;
    return true;
}

bool FakeAudioHost::openStream(const AudioStreamSettings& settings, AudioRenderFn render, void* userData)
{
    calls.push_back("open");
    // Recorded before any check, so a refused open still shows what was asked; `pull` sizes its
    // buffer from this channel count.
    lastOpened = settings;
    // Like the library: one stream at a time, and only on a device that has the channels.
    if (failOpen || m_open || !render || settings.channelCount < 1 || settings.device < 0 ||
        static_cast<std::size_t>(settings.device) >= devices.size() ||
        settings.channelCount > devices[static_cast<std::size_t>(settings.device)].maxOutputChannels)
        return false;
    m_open = true;
    m_render = render;
    m_userData = userData;
    return true;
}

bool FakeAudioHost::startStream()
{
    calls.push_back("start");
    if (failStart || !m_open)
        return false;
    m_running = true;
    if (framesRenderedDuringStart > 0)
        pull(framesRenderedDuringStart);
    return true;
}

bool FakeAudioHost::stopStream()
{
    calls.push_back("stop");
    // The stream stops even when `failStop` makes the call report failure; `closeStream` likewise
    // clears everything.
    m_running = false;
    return !failStop;
}

bool FakeAudioHost::closeStream()
{
    calls.push_back("close");
    m_open = false;
    m_running = false;
    m_render = nullptr;
    return !failClose;
}

std::vector<float> FakeAudioHost::pull(unsigned long frames)
{
    if (!m_running)
        return {};
    // Poisoned with NaN so a frame the callback forgets to write shows up.
    std::vector<float> out(frames * static_cast<std::size_t>(lastOpened.channelCount), std::nanf(""));
    m_render(out.data(), frames, m_userData);
    return out;
}
