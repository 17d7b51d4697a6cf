// End to end: the program's main window on a display, its MIDI on a JACK server of the
// test's own, and the simulated instrument behind two JACK MIDI ports of its own. The
// settings file selects the instrument's ports; "&Get all parameter" from the menu must
// end with the instrument's records in the image.
#include "app/configfile.h"
#include "app/mainmenu.h"
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/errornotifier.h"
#include "core/logger.h"
#include "core/midi.h"
#include "core/ziduz2000.h"
#include "support/guitest.h"
#include "support/jackserver.h"
#include "support/siminstrument.h"
#include "wavegen/wavegensettings.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <rtmidi/RtMidi.h>
#include <thread>
#include <unistd.h>
#include <wx/weakref.h>

namespace {

using Clock = std::chrono::steady_clock;

struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string& caption) override
    {
        boxes.push_back(caption + ": " + message);
    }
    std::vector<std::string> boxes;
};

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The simulated instrument on the far end of two JACK MIDI ports. One thread of its own
// feeds it what arrived, lets it act in real time and sends its answers.
class JackInstrument
{
public:
    static constexpr const char* kToProgram = "prophet out";
    static constexpr const char* kFromProgram = "prophet in";

    JackInstrument() : m_out(RtMidi::UNIX_JACK, "Sim Prophet Out"), m_in(RtMidi::UNIX_JACK, "Sim Prophet In")
    {
        m_in.ignoreTypes(false, true, true);
        m_in.setCallback(&JackInstrument::arrived, this);
        m_out.openVirtualPort(kToProgram);
        m_in.openVirtualPort(kFromProgram);
        m_instrument.setSink([this](const uint8_t* bytes, size_t count) { m_out.sendMessage(bytes, count); });
    }

    ~JackInstrument() { stop(); }

    SimInstrument& instrument() { return m_instrument; }

    void start()
    {
        m_started = Clock::now();
        m_thread = std::thread([this] { run(); });
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    static void arrived(double, std::vector<unsigned char>* message, void* self)
    {
        auto* end = static_cast<JackInstrument*>(self);
        std::lock_guard<std::mutex> lock(end->m_mutex);
        end->m_arrived.insert(end->m_arrived.end(), message->begin(), message->end());
    }

    long nowMs() const
    {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started).count());
    }

    void run()
    {
        while (!m_stop) {
            SimBytes bytes;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                bytes.swap(m_arrived);
            }
            if (!bytes.empty())
                m_instrument.receive(bytes, nowMs());
            m_instrument.tick(nowMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    SimInstrument m_instrument;
    RtMidiOut m_out;
    RtMidiIn m_in;
    std::mutex m_mutex;
    SimBytes m_arrived;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    Clock::time_point m_started;
};

int findPort(const std::map<int, int>& ports, const std::function<std::string(int)>& nameOf, const std::string& part)
{
    for (const auto& entry : ports)
        if (nameOf(entry.first).find(part) != std::string::npos)
            return entry.first;
    return -1;
}

// A complete settings file whose MIDI block selects the given ports.
std::vector<unsigned char> settingsFor(int inPort, int outPort)
{
    std::vector<unsigned char> bytes = {8,
                                        static_cast<unsigned char>(inPort),
                                        static_cast<unsigned char>(outPort),
                                        1,  // channel
                                        1,  // plain MIDI, no burst interface
                                        1,  // burst COM port
                                        16, // burst divider
                                        0, 0, 0, 0, 0};
    WaveGenSettings::Block block = WaveGenSettings::defaults();
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), {0, 0, 1, 0});
    return bytes;
}

void fillRecords(SimMemory& memory)
{
    for (std::size_t s = 0; s < sim::kSounds; ++s)
        for (std::size_t b = 0; b < sim::kSoundBytes; ++b)
            memory.sound(s)[b] = static_cast<uint8_t>(s * 13 + b * 7 + 1);
    for (std::size_t m = 0; m < sim::kMaps; ++m)
        for (std::size_t b = 0; b < sim::kMapBytes; ++b)
            memory.map(m)[b] = static_cast<uint8_t>(m * 11 + b * 5 + 2);
    for (std::size_t p = 0; p < sim::kPresets; ++p)
        for (std::size_t b = 0; b < sim::kPresetBytes; ++b)
            memory.preset(p)[b] = static_cast<uint8_t>(p * 17 + b * 3 + 3);
}

TEST(ShellEndToEnd, GetAllParameterFromTheMenuBringsTheInstrumentsRecordsOverJack)
{
    if (!JackServer::installed())
        GTEST_SKIP() << "jackd is not installed";
    JackServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ScopedEnv api("KARVENNA_MIDI_API", "jack");
    guitest::ensureApp();

    JackInstrument far;
    fillRecords(far.instrument().memory());

    // Which port numbers the program will see for the instrument's two ports.
    int inPort = -1, outPort = -1;
    {
        Logger logger;
        MIDI probe(&logger);
        inPort = findPort(probe.getInputDeviceList(), [&](int key) { return probe.getInputPortName(key); },
                          JackInstrument::kToProgram);
        outPort = findPort(probe.getOutputDeviceList(), [&](int key) { return probe.getOutputPortName(key); },
                           JackInstrument::kFromProgram);
    }
    ASSERT_GE(inPort, 0);
    ASSERT_GE(outPort, 0);

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("karvenna-shell-e2e-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string configPath = (folder / ConfigFile::kFileName).string();
    {
        std::vector<unsigned char> settings = settingsFor(inPort, outPort);
        std::ofstream out(configPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(settings.data()), std::streamsize(settings.size()));
    }

    RecordingNotifier notifier; // a box would stop the test; the program's progress dialog is real
    ShellOptions options;
    options.seams.notifier = &notifier;
    options.seams.configPath = configPath;
    wxWeakRef<MyFrame> frame(new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765),
                                         MyFrame::kStyle, "frame", options));
    frame->Show();
    guitest::pump(50);
    MyPanel* panel = frame->getPanel();
    far.start();

    wxCommandEvent command(wxEVT_MENU, ID_GET_PARAMETER);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(panel->getTransferInProgress()) << (notifier.boxes.empty() ? "" : notifier.boxes[0]);
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (panel->getTransferInProgress() && Clock::now() < deadline)
        guitest::pump(20);
    far.stop();

    EXPECT_FALSE(panel->getTransferInProgress()) << "the transfer did not end in time";
    EXPECT_TRUE(notifier.boxes.empty()) << notifier.boxes.front();
    const Ziduz2000& image = *panel->getImage();
    const SimMemory& memory = far.instrument().memory();
    for (std::size_t s = 0; s < sim::kSounds; ++s)
        for (std::size_t b = 0; b < sim::kSoundBytes; ++b)
            ASSERT_EQ(image.m_sound_ast[s][b], memory.sound(s)[b]) << "sound " << s << " byte " << b;
    for (std::size_t m = 0; m < sim::kMaps; ++m)
        for (std::size_t b = 0; b < sim::kMapBytes; ++b)
            ASSERT_EQ(image.m_map_ast[m][b], memory.map(m)[b]) << "map " << m << " byte " << b;
    for (std::size_t p = 0; p < sim::kPresets; ++p)
        for (std::size_t b = 0; b < sim::kPresetBytes; ++b)
            ASSERT_EQ(image.m_preset_ast[p][b], memory.preset(p)[b]) << "preset " << p << " byte " << b;

    frame->Close(true);
    guitest::pump(50);
    EXPECT_FALSE(frame);
    EXPECT_EQ(std::filesystem::file_size(configPath), ConfigFile::kSize);
    std::filesystem::remove_all(folder);
}

} // namespace
