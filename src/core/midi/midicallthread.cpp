#include "core/midi/midicallthread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

enum class Turn_te { Waiting, Running, Done, GivenUp };

struct Call {
    std::function<void()> work;
    std::shared_ptr<Turn_te> turn; // null for a call nobody waits for
};
} // namespace

// Shared with the thread, which may outlive the object that started it.
struct MidiCallThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Call> calls;
    bool running = false;
    Clock::time_point runningSince;
    bool overdue = false; // someone gave up waiting while the running call went on
    bool stopping = false;
    bool finished = false;
};

MidiCallThread::MidiCallThread(std::chrono::milliseconds limit)
    : m_limit(limit), m_state(std::make_shared<State>())
{
    std::thread([state = m_state] { serve(state); }).detach();
}

MidiCallThread::~MidiCallThread()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->stopping = true;
    m_state->changed.notify_all();
    // Waits while the calls in hand end one after the other, each within the limit. The
    // thread was detached at its start and holds the state itself, so leaving it behind
    // with a call that hangs needs nothing more than not waiting for it.
    while (!m_state->finished && !hungLocked()) {
        const auto until = m_state->running ? m_state->runningSince + m_limit : Clock::now() + m_limit;
        m_state->changed.wait_until(lock, until + std::chrono::milliseconds(1));
    }
}

void MidiCallThread::serve(const std::shared_ptr<State>& state)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stopping || !state->calls.empty(); });
        if (state->calls.empty())
            break;
        Call call = std::move(state->calls.front());
        state->calls.pop_front();
        if (call.turn && *call.turn == Turn_te::GivenUp)
            continue;
        if (call.turn)
            *call.turn = Turn_te::Running;
        state->running = true;
        state->runningSince = Clock::now();
        lock.unlock();
        call.work();
        // What the call owns goes here, outside the lock, like the call itself.
        call.work = nullptr;
        lock.lock();
        state->running = false;
        state->overdue = false;
        if (call.turn)
            *call.turn = Turn_te::Done;
        state->changed.notify_all();
    }
    state->finished = true;
    state->changed.notify_all();
}

bool MidiCallThread::runAndWait(std::function<void()> work)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (hungLocked())
        return false;
    auto turn = std::make_shared<Turn_te>(Turn_te::Waiting);
    m_state->calls.push_back(Call{std::move(work), turn});
    m_state->changed.notify_all();
    if (m_state->changed.wait_for(lock, m_limit, [&] { return *turn == Turn_te::Done; }))
        return true;
    if (*turn == Turn_te::Waiting)
        *turn = Turn_te::GivenUp;
    m_state->overdue = m_state->running;
    return false;
}

void MidiCallThread::post(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->calls.push_back(Call{std::move(work), nullptr});
    m_state->changed.notify_all();
}

bool MidiCallThread::hung() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return hungLocked();
}

bool MidiCallThread::hungLocked() const
{
    return m_state->running && (m_state->overdue || Clock::now() - m_state->runningSince > m_limit);
}
