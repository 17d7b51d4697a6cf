// End to end: the program's main window on a display, its MIDI on a JACK server of the
// test's own, and the simulated instrument behind two JACK MIDI ports of its own. The
// settings file selects the instrument's ports; "&Get all parameter" from the menu must
// end with the instrument's records in the image.
#include "app/configfile.h"
#include "app/mainmenu.h"
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/audio/audio.h"
#include "core/base/errornotifier.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "support/guitest.h"
#include "support/jackmidipeer.h"
#include "support/jackserver.h"
#include "support/scenario.h"
#include "support/scopedenv.h"
#include "support/siminstrument.h"
#include "support/tempdir.h"
#include "core/files/wavegensettings.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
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

// The simulated instrument on the far end of two JACK MIDI ports. One thread of its own
// feeds it what arrived, lets it act in real time and sends its answers.
class JackInstrument
{
public:
    static constexpr const char* kToProgram = "prophet out";
    static constexpr const char* kFromProgram = "prophet in";

    JackInstrument()
        : m_peer("Sim Prophet", kToProgram, kFromProgram, [this](const JackMidiPeer::Message& message) {
              std::lock_guard<std::mutex> lock(m_mutex);
              m_arrived.insert(m_arrived.end(), message.begin(), message.end());
          })
    {
        m_instrument.setSink([this](const uint8_t* bytes, size_t count) { m_peer.send(bytes, count); });
    }

    ~JackInstrument()
    {
        stop();
        m_peer.close();
    }

    SimInstrument& instrument() { return m_instrument; }
    const JackMidiPeer& peer() const { return m_peer; }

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
    std::mutex m_mutex;
    SimBytes m_arrived;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    Clock::time_point m_started;
    JackMidiPeer m_peer; // last: gone first, so no message arrives into a destroyed member
};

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

// The program's main window with the settings file at `configPath`; the error boxes go
// to `notifier`.
MyFrame* showMainWindow(const std::string& configPath, ErrorNotifier& notifier)
{
    ShellOptions options;
    options.seams.notifier = &notifier;
    options.seams.configPath = configPath;
    auto* frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                              "frame", options);
    frame->Show();
    return frame;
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
    fillInstrumentRecords(far.instrument().memory(), 1);

    // Which port numbers the program will see for the instrument's two ports.
    int inPort = -1, outPort = -1;
    {
        Logger logger;
        MIDI probe(&logger);
        inPort = findInputPort(probe, JackInstrument::kToProgram);
        outPort = findOutputPort(probe, JackInstrument::kFromProgram);
    }
    ASSERT_GE(inPort, 0);
    ASSERT_GE(outPort, 0);

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("karvenna-shell-e2e-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string configPath = (folder / ConfigFile::kFileName).string();
    writeFileBytes(configPath, settingsFor(inPort, outPort));

    RecordingNotifier notifier; // a box would stop the test; the program's progress dialog is real
    wxWeakRef<MyFrame> frame(showMainWindow(configPath, notifier));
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
    EXPECT_TRUE(sameRecords(image, memory, RecordKind::Sound));
    EXPECT_TRUE(sameRecords(image, memory, RecordKind::Map));
    EXPECT_TRUE(sameRecords(image, memory, RecordKind::Preset));

    frame->Close(true);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !frame; }));
    EXPECT_EQ(std::filesystem::file_size(configPath), ConfigFile::kSize);
    std::filesystem::remove_all(folder);
}

// Starts a looped preview on the JACK server's playback ports ("system"), which is still
// running when the server stops.
bool playLoopOnJack(Audio& audio)
{
    for (const auto& entry : audio.getAudioDevicesList()) {
        if (audio.getAudioDeviceName(entry.second) != "system")
            continue;
        audio.setAudioDeviceID(static_cast<uint32_t>(entry.first));
        const std::vector<uint16_t> words(4000, 3000);
        audio.setAudioData(words.data(), static_cast<uint32_t>(words.size()));
        // The server's own rate: JACK plays no other.
        return audio.play(true, JackServer::kSampleRate);
    }
    return false;
}

constexpr unsigned char kChannelSetBeforeTheQuit = 7;
constexpr std::size_t kChannelOffset = 3; // in the settings file: font size, ports, channel

// Runs in a process of its own: the program on a JACK server that stops while its MIDI
// ports are open and a looped preview plays on it, keys played after that, then a quit
// through the close box. Ends the
// process with status 0 when the quit went through; a crash or an abort ends it otherwise.
[[noreturn]] void quitAfterTheServerStops(const std::string& configPath)
{
    // The parent waits for this process without a bound of its own.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(120));
        std::fprintf(stderr, "the program did not quit within 120 s\n");
        std::_Exit(3);
    }).detach();

    JackServer server;
    if (!server.running()) {
        std::fprintf(stderr, "%s\n", server.error().c_str());
        std::_Exit(4);
    }
    static ScopedEnv api("KARVENNA_MIDI_API", "jack");
    guitest::ensureApp();
    // Its clients die with the server; it is never closed.
    auto* far = new JackMidiPeer("Far End", "far out", "far in", [](const JackMidiPeer::Message&) {});
    int inPort = -1, outPort = -1;
    {
        Logger logger;
        MIDI probe(&logger);
        inPort = findInputPort(probe, "far out");
        outPort = findOutputPort(probe, "far in");
    }
    writeFileBytes(configPath, settingsFor(inPort, outPort));

    static RecordingNotifier notifier;
    wxWeakRef<MyFrame> frame(showMainWindow(configPath, notifier));
    MIDI* midi = frame->getPanel()->getMIDI();
    if (!midi->init() || !far->awaitLink(*midi)) {
        std::fprintf(stderr, "the MIDI ports did not open\n");
        std::_Exit(5);
    }
    if (!playLoopOnJack(*frame->getPanel()->getAudio())) {
        std::fprintf(stderr, "no preview played on the JACK server: %s\n",
                     frame->getPanel()->getAudio()->playError().c_str());
        std::_Exit(7);
    }

    server.stop();
    // A setting changed after that, so the parent can tell the quit wrote the file.
    midi->setChannel(kChannelSetBeforeTheQuit);
    for (int key = 0; key < 10; ++key) {
        midi->sendNoteOn(60, 100);
        midi->sendNoteOff(60, 0);
    }
    frame->Close(true);
    if (!guitest::pumpUntil([&] { return !frame; })) {
        std::fprintf(stderr, "the main window was not destroyed\n");
        std::_Exit(6);
    }
    std::exit(0);
}

TEST(ShellEndToEnd, AQuitAfterTheJackServerStoppedWritesTheSettingsAndEndsWithStatusZero)
{
    if (!JackServer::installed())
        GTEST_SKIP() << "jackd is not installed";
    // A fresh process of this program, not a copy of this one with its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process that runs the quit is started again from the top: it finds the folder
    // chosen here in its environment.
    const char* const kFolderVariable = "KARVENNA_QUIT_TEST_FOLDER";
    const char* inherited = std::getenv(kFolderVariable);
    const std::filesystem::path folder =
        inherited != nullptr ? std::filesystem::path(inherited)
                             : std::filesystem::temp_directory_path() / ("karvenna-quit-" + std::to_string(getpid()));
    ScopedEnv remembered(kFolderVariable, folder.c_str());
    const std::string configPath = (folder / ConfigFile::kFileName).string();
    if (inherited == nullptr) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    EXPECT_EXIT(quitAfterTheServerStops(configPath), ::testing::ExitedWithCode(0), "");
    const std::vector<unsigned char> saved = readFileBytes(configPath);
    ASSERT_EQ(saved.size(), ConfigFile::kSize);
    EXPECT_EQ(saved[kChannelOffset], kChannelSetBeforeTheQuit) << "the settings were not written at the quit";
    std::filesystem::remove_all(folder);
}

} // namespace
