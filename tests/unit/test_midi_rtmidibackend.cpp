// The RtMidi backend's own rules, against a stand-in for the library: failures RtMidi
// reports through its error callback, messages above the size limit, a JACK server that
// went away and a send the service never takes.
#include "core/base/jackserverwatch.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/midi/rtmidibackend.h"
#include "core/midi/rtmidiclient.h"
#include "support/logcapture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kSendFailed = "Could not send to MIDI device";
const std::string kOpenFailed = "Could not open MIDI device";

// The four library calls a fault can be put on; they key FakeLibrary::faults, and fail() is asked
// with one of them at the start of the matching client call.
enum class Call_te { PortCount, PortName, Open, Send };

// One client's side of the stand-in library, shared between the test and the client the
// backend owns (which the backend may let go on its own thread).
struct FakeLibrary {
    // How one call fails: a WARNING or DEBUG_WARNING type counts as a warning, after which fail()
    // lets the call go on, while any other type stops it.
    struct Fault {
        RtMidiError::Type type;
        bool thrown; // thrown even though an error callback is set
    };

    // Setting std::nullopt keeps the key, but faultOf then returns nullopt, so the call runs
    // normally again.
    void setFault(Call_te call, std::optional<Fault> fault)
    {
        std::lock_guard<std::mutex> lock(mutex);
        faults[call] = fault;
    }
    // A call never given a fault and one cleared with nullopt both come back as nullopt; the lock
    // is held because the owned client reads this too.
    std::optional<Fault> faultOf(Call_te call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = faults.find(call);
        return found == faults.end() ? std::nullopt : found->second;
    }
    // From now on a send does not return until release(), as RtMidi's JACK send does while
    // its server takes nothing.
    void holdSends()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = true;
    }
    // notify_all wakes every sendMessage blocked in its wait at once; those sends then check their
    // fault and record their bytes in the order they get the lock.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = false;
        changed.notify_all();
    }
    // Reflects only the last openPort or closePort of this one client's side; input and output
    // each have their own FakeLibrary.
    bool portOpen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return open;
    }
    // Returned by value under the lock, so the test gets a snapshot. Only sends that got past the
    // hold and met no stopping fault are in it.
    std::vector<Bytes> sentMessages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
    // Counted on entry to sendMessage, before the hold and the fault check, so a send that is
    // still blocked or that later fails is counted too; tests use it to tell whether a message
    // reached the library at all.
    int sendCalls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sends;
    }

    // Guards every field below; FakeRtMidiClient also locks it directly around ports, open, sends
    // and sent.
    std::mutex mutex;
    // Waited on by held sends and notified only by release().
    std::condition_variable changed;
    // One port, so a working port count is 1 and port 0's name is "Far End", the values the
    // success cases compare against.
    std::vector<std::string> ports{"Far End"};
    std::map<Call_te, std::optional<Fault>> faults;
    // While true, each sendMessage blocks after counting itself.
    bool holding = false;
    bool open = false;
    int sends = 0;
    std::vector<Bytes> sent;
};

// Behaves as an RtMidi client does: a failure is thrown, or once an error callback is set
// it goes there instead (a warning without a callback is only printed).
class FakeRtMidiClient : public RtMidiClient
{
public:
    // The library is shared with the test, which keeps its own pointer and inspects it after
    // handing the client to the backend.
    explicit FakeRtMidiClient(std::shared_ptr<FakeLibrary> library) : m_library(std::move(library)) {}

    // Always reports JACK, whatever the test does.
    RtMidi::Api getCurrentApi() override { return RtMidi::UNIX_JACK; }
    // From here on, fail() reports errors and warnings through this callback instead of throwing,
    // unless the fault is marked thrown.
    void setErrorCallback(RtMidiErrorCallback callback, void* userData) override
    {
        m_callback = callback;
        m_userData = userData;
    }
    // A stopping failure returns 0, which differs from the one real port; after a warning the real
    // count of 1 is returned.
    unsigned int getPortCount() override
    {
        if (fail(Call_te::PortCount, "getPortCount"))
            return 0;
        std::lock_guard<std::mutex> lock(m_library->mutex);
        return static_cast<unsigned>(m_library->ports.size());
    }
    // A port number past the list yields an empty name, as a stopping failure does.
    std::string getPortName(unsigned int port) override
    {
        if (fail(Call_te::PortName, "getPortName"))
            return std::string();
        std::lock_guard<std::mutex> lock(m_library->mutex);
        return port < m_library->ports.size() ? m_library->ports[port] : std::string();
    }
    // Port number and name are ignored: any port opens unless an Open fault stops it.
    void openPort(unsigned int, const std::string&) override
    {
        if (fail(Call_te::Open, "openPort"))
            return;
        std::lock_guard<std::mutex> lock(m_library->mutex);
        m_library->open = true;
    }
    // Has no fault hook and always closes.
    void closePort() override
    {
        std::lock_guard<std::mutex> lock(m_library->mutex);
        m_library->open = false;
    }
    // The count comes before the wait so a held send is visible to sendCalls while it blocks; the
    // fault is checked only after release, so a hold and a Send fault combine.
    void sendMessage(const unsigned char* bytes, std::size_t count) override
    {
        {
            // A unique_lock is needed because condition_variable::wait unlocks and relocks it; the
            // scope ends it before fail() runs.
            std::unique_lock<std::mutex> lock(m_library->mutex);
            ++m_library->sends;
            m_library->changed.wait(lock, [this] { return !m_library->holding; });
        }
        if (fail(Call_te::Send, "sendMessage"))
            return;
        std::lock_guard<std::mutex> lock(m_library->mutex);
        m_library->sent.emplace_back(bytes, bytes + count);
    }
    // Input-side calls accepted and ignored, so nothing ever arrives on the input.
    void setCallback(RtMidiIn::RtMidiCallback, void*) override {}
    void ignoreTypes(bool, bool, bool) override {}

private:
    // True when the call is to stop: it failed and has been reported as RtMidi would. After
    // a warning the call goes on.
    bool fail(Call_te call, const std::string& where)
    {
        // faultOf copies the fault under the library lock, so no lock is held here while throwing
        // or calling the callback.
        const std::optional<FakeLibrary::Fault> fault = m_library->faultOf(call);
        if (!fault)
            return false;
        const std::string text = "Fake::" + where + ": refused";
        const bool warning = fault->type == RtMidiError::WARNING || fault->type == RtMidiError::DEBUG_WARNING;
        // Outcomes, case by case: thrown set throws even with a callback; an error with no
        // callback throws; a warning with no callback neither throws nor calls back and returns
        // false; otherwise the callback gets the type, the text and m_userData.
        if (fault->thrown || (m_callback == nullptr && !warning))
            throw RtMidiError(text, fault->type);
        if (m_callback != nullptr)
            m_callback(fault->type, text, m_userData);
        // A reported error stops the call (true); a reported warning lets it go on (false).
        return !warning;
    }

    std::shared_ptr<FakeLibrary> m_library;
    RtMidiErrorCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

// serverGone() reads the test's shared flag on every call, so setting *serverGone in the test is
// seen by the next check.
struct FakeWatch : ServerWatch {
    explicit FakeWatch(std::shared_ptr<std::atomic<bool>> goneFlag) : gone(std::move(goneFlag)) {}
    bool serverGone() const override { return gone->load(); }
    std::shared_ptr<std::atomic<bool>> gone;
};

// Keeps only the message text; captions are dropped.
struct RecordingNotifier : ErrorNotifier {
    void notify(const std::string& message, const std::string&) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// Long enough that a call that only hands over a message never reaches it.
constexpr std::chrono::milliseconds kLimit{1000};

// Waits (bounded, only against a hang) until `condition` holds.
template <typename Condition>
bool eventually(Condition condition)
{
    // Up to 10000 tries 1 ms apart, about ten seconds, then one last check so a condition that
    // turns true at the end still counts.
    for (int waited = 0; waited < 10000; ++waited) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

class RtMidiBackendTest : public ::testing::Test
{
protected:
    // Each call builds new clients on whatever input and output point at now, so replacing those
    // libraries first gives the new backend a clean state.
    std::unique_ptr<RtMidiBackend> makeBackend()
    {
        RtMidiBackend::Parts parts;
        parts.input = std::make_unique<FakeRtMidiClient>(input);
        parts.output = std::make_unique<FakeRtMidiClient>(output);
        parts.watch = std::make_unique<FakeWatch>(serverGone);
        // The same one-second limit the call thread uses, long enough for any send that is not
        // held.
        parts.callLimit = kLimit;
        return std::make_unique<RtMidiBackend>(std::move(parts));
    }

    // MIDI on a backend made of the fakes; `backend` points at that backend.
    std::unique_ptr<MIDI> makeMidi()
    {
        auto made = makeBackend();
        // Taken before the move: after std::move into MIDI, made is empty.
        backend = made.get();
        return std::make_unique<MIDI>(&logger, std::move(made), &notifier);
    }

    // Shared with the clients; the test keeps its own pointer so it can set faults and read state
    // after the backend owns the clients.
    std::shared_ptr<FakeLibrary> input = std::make_shared<FakeLibrary>();
    std::shared_ptr<FakeLibrary> output = std::make_shared<FakeLibrary>();
    // Starts false; the server-gone test sets it to true through this pointer.
    std::shared_ptr<std::atomic<bool>> serverGone = std::make_shared<std::atomic<bool>>(false);
    Logger logger;
    LogCapture log{logger};
    RecordingNotifier notifier;
    RtMidiBackend* backend = nullptr;
};

TEST_F(RtMidiBackendTest, AFailureTheLibraryReportsFailsTheCallAsTheExceptionItReplaces)
{
    struct Case {
        const char* name;
        Call_te call;
        RtMidiError::Type type;
        bool thrown;
        bool succeeds;
    };
    // The succeeds column holds the rule: a warning lets a port call succeed, but a send with a
    // warning still fails.
    const Case cases[] = {
        {"open, error reported", Call_te::Open, RtMidiError::DRIVER_ERROR, false, false},
        {"open, error thrown", Call_te::Open, RtMidiError::DRIVER_ERROR, true, false},
        {"open, warning", Call_te::Open, RtMidiError::WARNING, false, true},
        {"port count, error reported", Call_te::PortCount, RtMidiError::DRIVER_ERROR, false, false},
        {"port name, error reported", Call_te::PortName, RtMidiError::INVALID_PARAMETER, false, false},
        {"port name, warning", Call_te::PortName, RtMidiError::WARNING, false, true},
        // ALSA reports a message it could not send only as a warning.
        {"send, warning", Call_te::Send, RtMidiError::WARNING, false, false},
        {"send, error reported", Call_te::Send, RtMidiError::DRIVER_ERROR, false, false},
        {"send, error thrown", Call_te::Send, RtMidiError::DRIVER_ERROR, true, false},
    };
    const Bytes note{0x90, 0x3C, 0x64};
    for (const Case& c : cases) {
        // Each case runs on the output and on the input client, except sends, which only the
        // output makes.
        for (bool onInput : {false, true}) {
            if (c.call == Call_te::Send && onInput)
                continue;
            SCOPED_TRACE(std::string(c.name) + (onInput ? " (input)" : " (output)"));
            // Fresh libraries per case so an earlier fault or an open port does not carry over
            // into the next backend.
            input = std::make_shared<FakeLibrary>();
            output = std::make_shared<FakeLibrary>();
            auto made = makeBackend();
            if (c.call == Call_te::Send) {
                // The port is opened before the fault is set, so the send fails only through the
                // fault under test.
                ASSERT_TRUE(made->openOutput(0));
            }
            (onInput ? input : output)->setFault(c.call, FakeLibrary::Fault{c.type, c.thrown});
            bool succeeded = false;
            switch (c.call) {
            case Call_te::PortCount:
                // One port exists, so anything but 1, including the 0 a stopping failure returns,
                // counts as failure.
                succeeded = (onInput ? made->inputPortCount() : made->outputPortCount()) == 1;
                break;
            case Call_te::PortName:
                succeeded = (onInput ? made->inputPortName(0) : made->outputPortName(0)) == "Far End";
                break;
            case Call_te::Open:
                succeeded = onInput ? made->openInput(0) : made->openOutput(0);
                break;
            case Call_te::Send:
                succeeded = made->send(note.data(), note.size());
                break;
            }
            EXPECT_EQ(succeeded, c.succeeds);
        }
    }
}

// Only the output open is refused; input->portOpen being false shows the input is not left open
// either.
TEST_F(RtMidiBackendTest, AnOpenTheLibraryRefusesThroughTheCallbackTellsTheUserAndLeavesNothingOpen)
{
    auto midi = makeMidi();
    output->setFault(Call_te::Open, FakeLibrary::Fault{RtMidiError::DRIVER_ERROR, false});
    EXPECT_FALSE(midi->init());
    EXPECT_FALSE(midi->isMIDIopen());
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kOpenFailed});
    EXPECT_FALSE(input->portOpen());
}

// A send warning on two different messages yields one notification, and the ports stay open.
TEST_F(RtMidiBackendTest, ASendTheLibraryRefusesThroughTheCallbackIsToldOnceAndKeepsThePorts)
{
    auto midi = makeMidi();
    ASSERT_TRUE(midi->init());
    output->setFault(Call_te::Send, FakeLibrary::Fault{RtMidiError::WARNING, false});
    midi->sendNoteOn(60, 100);
    midi->sendProgramChange(2);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
    EXPECT_TRUE(midi->isMIDIopen()) << "the service is still there";
}

// Each message is length bytes of seed, framed by 0xF0 and 0xF7. Exactly kMaxMessageBytes goes out
// whole; one byte more is refused without reaching the library, and the note after it still gets
// through.
TEST_F(RtMidiBackendTest, MessagesUpToTheLimitGoOutUnchangedAndInOrderALongerOneIsRefused)
{
    auto made = makeBackend();
    ASSERT_TRUE(made->openOutput(0));
    auto message = [](std::size_t length, unsigned char seed) {
        Bytes bytes(length, seed);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    };
    const Bytes longest = message(RtMidiBackend::kMaxMessageBytes, 0x11);
    const Bytes tooLong = message(RtMidiBackend::kMaxMessageBytes + 1, 0x22);
    const Bytes note{0x90, 0x3C, 0x64};
    EXPECT_TRUE(made->send(note.data(), note.size()));
    EXPECT_TRUE(made->send(longest.data(), longest.size()));
    EXPECT_FALSE(made->send(tooLong.data(), tooLong.size()));
    EXPECT_TRUE(made->send(note.data(), note.size()));
    EXPECT_EQ(output->sentMessages(), (std::vector<Bytes>{note, longest, note}));
}

TEST_F(RtMidiBackendTest, AfterTheServerHasGoneASendFailsOnceTheUserIsToldAndThePortsClose)
{
    auto midi = makeMidi();
    ASSERT_TRUE(midi->init());
    midi->sendNoteOn(60, 100);
    // The count after init and one note is the baseline; the check after the loop expects this
    // same count.
    ASSERT_EQ(output->sendCalls(), 2);

    *serverGone = true;
    // 2000 sends after the server is gone: each must fail without reaching the library, and only
    // the first is told.
    for (int key = 0; key < 1000; ++key) {
        midi->sendNoteOn(60, 100);
        midi->sendNoteOff(60, 0);
    }
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
    EXPECT_EQ(output->sendCalls(), 2) << "nothing more went to the library";
    EXPECT_FALSE(midi->isMIDIopen());
    // Polled with eventually rather than checked once, since the ports may close after isMIDIopen
    // already reports false.
    EXPECT_TRUE(eventually([&] { return !input->portOpen() && !output->portOpen(); }));
    EXPECT_TRUE(log.contains("closing the MIDI ports"));

    // The next use tries the ports again and says they cannot be opened.
    EXPECT_FALSE(midi->init());
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{kSendFailed, kOpenFailed}));
    EXPECT_FALSE(input->portOpen());
    EXPECT_FALSE(output->portOpen());
}

TEST_F(RtMidiBackendTest, ASendTheServiceNeverTakesFailsAtTheLimitAndTheOnesAfterAtOnce)
{
    auto made = makeBackend();
    ASSERT_TRUE(made->openOutput(0));
    const Bytes first{0x90, 0x3C, 0x64};
    const Bytes second{0x80, 0x3C, 0x00};
    // The first send blocks in the library, so send gives up after kLimit and the backend marks
    // the service lost.
    output->holdSends();
    EXPECT_FALSE(made->send(first.data(), first.size()));
    EXPECT_TRUE(made->serviceLost());
    // Refused at once: sendCalls stays at 1.
    EXPECT_FALSE(made->send(second.data(), second.size()));
    EXPECT_EQ(output->sendCalls(), 1) << "the second message never reached the library";

    // The service takes messages again: sending works as before.
    output->release();
    ASSERT_TRUE(eventually([&] { return !made->serviceLost(); }));
    EXPECT_TRUE(made->send(second.data(), second.size()));
    // The first message is recorded as well, because once released the held call finished in the
    // library.
    EXPECT_EQ(output->sentMessages(), (std::vector<Bytes>{first, second}));
}

// Through MIDI: the first held send fails at the limit, the second is refused at once, and the
// user is told only once while the ports close.
TEST_F(RtMidiBackendTest, ASendTheServiceNeverTakesIsToldOnceAndThePortsOpenAgainOnceItAnswers)
{
    auto midi = makeMidi();
    ASSERT_TRUE(midi->init());
    output->holdSends();
    midi->sendNoteOn(60, 100);
    midi->sendNoteOff(60, 0);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
    EXPECT_FALSE(midi->isMIDIopen());

    output->release();
    ASSERT_TRUE(eventually([&] { return !backend->serviceLost(); }));
    // Once the held send ends, init opens the ports again and no further message is added.
    EXPECT_TRUE(midi->init());
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kSendFailed});
}

} // namespace
