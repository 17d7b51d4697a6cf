#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Runs calls into a MIDI service on a thread of its own and waits for each at most a set
// time, so that a service which stopped answering (a JACK server that went away or hangs)
// holds up this thread and never the caller. Calls run one at a time, in the order given.
//
// A call may end long after its caller stopped waiting, so it must own what it uses:
// capture by value (shared pointers, copies of the bytes), never the caller's locals.
class MidiCallThread
{
public:
    explicit MidiCallThread(std::chrono::milliseconds limit);
    // Lets the calls in hand run and waits for them as long as each ends within the limit;
    // a call that hangs longer is left behind, with the thread and what the calls own.
    ~MidiCallThread();
    MidiCallThread(const MidiCallThread&) = delete;
    MidiCallThread& operator=(const MidiCallThread&) = delete;

    // Runs `call` and returns its result; nothing when it did not end within the limit.
    // Such a call either never runs (it was still waiting for its turn) or ends whenever
    // the service lets it. While a call hangs, every call here fails at once.
    template <typename Result>
    std::optional<Result> run(std::function<Result()> call)
    {
        auto result = std::make_shared<std::optional<Result>>();
        if (!runAndWait([call = std::move(call), result] { *result = call(); }))
            return std::nullopt;
        return std::move(*result);
    }

    // Queues `call` without waiting for it; it runs after the calls before it, however late.
    void post(std::function<void()> call);

    // True while a call that has run for longer than the limit (or that a caller stopped
    // waiting for) has not returned.
    bool hung() const;

    std::chrono::milliseconds limit() const { return m_limit; }

private:
    struct State;
    static void serve(const std::shared_ptr<State>& state);
    bool runAndWait(std::function<void()> call);
    bool hungLocked() const;

    std::chrono::milliseconds m_limit;
    std::shared_ptr<State> m_state;
};
