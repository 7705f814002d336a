/*
 * Keeps the state of coroutines in progress and resumes each one when its wait is over. Ids of
 * routines that are due go into one queue, and Drain steps them one after another. During a step
 * the awaitables call back into the scheduler to record what the routine waits for next. Queue and
 * waiter lists hold ids, not pointers, so an entry whose routine has ended is skipped. The
 * scheduler must exist before a routine starts, because awaitables reach it through a global.
 */
#include "engine/core/RoutineScheduler.h"

#include <cassert>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
RoutineScheduler* g_scheduler = nullptr;

RoutineState& StateOf(Routine::Handle handle) {
    assert(handle && handle.promise().state != nullptr);
    return *handle.promise().state;
}
}  // namespace

RoutineScheduler::RoutineScheduler() {
    assert(g_scheduler == nullptr);
    g_scheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
    // A coroutine handle does not free its frame by itself, so frames still suspended are
    // destroyed here, while Instance still works for their locals' destructors.
    for (auto& [id, state] : m_states) {
        state->handle.destroy();
    }
    g_scheduler = nullptr;
}

RoutineScheduler& RoutineScheduler::Instance() {
    assert(g_scheduler != nullptr);
    return *g_scheduler;
}

// Takes over the frame. The state sits on the heap behind a unique_ptr, so the raw pointer in the
// promise stays valid until this entry itself is erased.
RoutineState& RoutineScheduler::Adopt(Routine::Handle handle, Behaviour& owner) {
    auto state = std::make_unique<RoutineState>();
    state->id = m_nextId++;
    state->handle = handle;
    state->owner = &owner;
    state->ownerId = owner.id();
    state->ownerType = owner.GetTypeName();
    handle.promise().state = state.get();
    RoutineState& adopted = *state;
    m_states.emplace(adopted.id, std::move(state));
    return adopted;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    RoutineState& state = Adopt(handle, owner);
    // Copied out because the first step may end the routine and free its state; the returned
    // handle is then non-zero but not running.
    const uint64_t id = state.id;
    if (m_draining) {
        // Started from inside another routine's step: run it now, one level deep; whatever it
        // queues is picked up by the drain already in progress.
        Step(state);
    } else {
        Enqueue(id);
        Drain();
    }
    return RoutineHandle(id);
}

// If routine 4 awaits a child that gets id 5, 4 keeps subRoutine 5 and 5 lists 4 as a waiter.
// Stopping 4 follows the first link down, and the end of 5 follows the second one up. The child is
// only queued; the drain stepping the parent runs it.
void RoutineScheduler::StartSubRoutine(Routine::Handle awaiting, Routine child) {
    RoutineState& parent = StateOf(awaiting);
    Routine::Handle handle = child.Release();
    RoutineState& sub = Adopt(handle, *parent.owner);
    parent.wait = detail::WaitKind::Routine;
    parent.subRoutine = sub.id;
    sub.waiters.push_back(parent.id);
    Enqueue(sub.id);
}

void RoutineScheduler::WaitForRoutine(Routine::Handle awaiting, uint64_t target) {
    RoutineState& waiter = StateOf(awaiting);
    const auto it = m_states.find(target);
    waiter.wait = detail::WaitKind::Routine;
    // A target that has ended wakes nobody, so the waiter is queued at once. subRoutine is not set
    // in either case, so stopping the waiter leaves the target running.
    if (it == m_states.end()) {
        Enqueue(waiter.id);
        return;
    }
    it->second->waiters.push_back(waiter.id);
}

void RoutineScheduler::Suspend(Routine::Handle awaiting, detail::WaitKind kind, double until,
                               std::function<bool()> condition) {
    RoutineState& state = StateOf(awaiting);
    state.wait = kind;
    state.until = until;
    state.waitFrame = Time::frameCount();
    state.condition = std::move(condition);
}

void RoutineScheduler::SuspendOnOperation(Routine::Handle awaiting, std::shared_ptr<AsyncOperation> operation) {
    RoutineState& state = StateOf(awaiting);
    state.wait = detail::WaitKind::Operation;
    state.waitFrame = Time::frameCount();
    state.operation = std::move(operation);
}

// Also runs what the steps themselves queue, until nothing is left. While m_draining is set, Start
// steps directly and ResumeWhere only queues, so drains never nest.
void RoutineScheduler::Drain() {
    m_draining = true;
    while (!m_queue.empty()) {
        const uint64_t id = m_queue.front();
        m_queue.pop_front();
        const auto it = m_states.find(id);
        if (it != m_states.end()) {
            Step(*it->second);
        }
    }
    m_draining = false;
}

void RoutineScheduler::Step(RoutineState& state) {
    const uint64_t id = state.id;
    // Once the owner is gone the frame is not resumed, as a member coroutine would run on a dead
    // object.
    if (ObjectRegistry::Resolve(state.ownerId) == nullptr) {
        Kill(id);
        return;
    }
    // The old wait is cleared before resuming, because the next awaitable writes its own during
    // resume() and clearing later would wipe it out.
    state.wait = detail::WaitKind::None;
    state.condition = {};
    state.operation.reset();
    // While this is set, Kill only marks the state, so neither it nor the frame is freed under the
    // running step.
    state.running = true;
    state.handle.resume();
    state.running = false;

    // The promise catches what the routine throws, so resume() returns normally and the failure
    // shows only here. After logging, the routine finishes and its waiters go on as after a normal
    // end.
    if (const std::exception_ptr error = state.handle.promise().exception) {
        state.handle.promise().exception = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("Exception in a routine of " +
                       World::DescribeComponent(state.ownerId, state.ownerType) + ": " + e.what() + "\n" +
                       Log::Backtrace());
        } catch (...) {
            Log::Error("Unknown exception in a routine of " +
                       World::DescribeComponent(state.ownerId, state.ownerType));
        }
        Finish(id);
        return;
    }
    if (state.stopRequested) {
        Kill(id);
        return;
    }
    if (state.handle.done()) {
        Finish(id);
    }
}

void RoutineScheduler::Finish(uint64_t id) {
    const auto it = m_states.find(id);
    if (it == m_states.end()) {
        return;
    }
    // The entry leaves m_states before the frame is destroyed, so destructors of its locals see
    // this routine as ended.
    std::unique_ptr<RoutineState> state = std::move(it->second);
    m_states.erase(it);
    state->handle.destroy();
    for (const uint64_t waiter : state->waiters) {
        const auto w = m_states.find(waiter);
        if (w != m_states.end() && w->second->wait == detail::WaitKind::Routine) {
            w->second->subRoutine = 0;
            Enqueue(waiter);
        }
    }
}

// Stopping 4 while it awaits 5, which awaits 6, gives the chain 4, 5, 6. The outermost goes first,
// so when 5 ends its waiter 4 is already gone and is not queued.
void RoutineScheduler::Kill(uint64_t id) {
    // A routine ends with the sub-routine it awaits; a frame that is running is only marked, and
    // destroyed once its step returns.
    std::vector<uint64_t> chain;
    for (uint64_t next = id; next != 0;) {
        const auto it = m_states.find(next);
        if (it == m_states.end()) {
            break;
        }
        chain.push_back(next);
        next = it->second->subRoutine;
    }
    for (const uint64_t link : chain) {
        const auto it = m_states.find(link);
        if (it == m_states.end()) {
            continue;
        }
        RoutineState& state = *it->second;
        if (state.running) {
            state.stopRequested = true;
            continue;
        }
        std::unique_ptr<RoutineState> owned = std::move(it->second);
        m_states.erase(it);
        owned->handle.destroy();
        for (const uint64_t waiter : owned->waiters) {
            const auto w = m_states.find(waiter);
            // Routines of other behaviours waiting for this one go on; a parent in the chain ends too.
            if (w != m_states.end() && w->second->subRoutine != link && w->second->wait == detail::WaitKind::Routine) {
                Enqueue(waiter);
            }
        }
    }
}

void RoutineScheduler::Stop(uint64_t id) { Kill(id); }

void RoutineScheduler::StopAll(const Behaviour& owner) {
    std::vector<uint64_t> owned;
    for (const auto& [id, state] : m_states) {
        if (state->ownerId == owner.id()) {
            owned.push_back(id);
        }
    }
    for (const uint64_t id : owned) {
        Kill(id);
    }
}

// Picks the ready routines first and steps them afterwards, since a step can add or erase states.
// A routine that begins the same kind of wait during the drain stays suspended until a later call.
template <class Ready>
void RoutineScheduler::ResumeWhere(const Ready& ready) {
    for (const auto& [id, state] : m_states) {
        if (!state->running && ready(*state)) {
            Enqueue(id);
        }
    }
    if (!m_queue.empty() && !m_draining) {
        Drain();
    }
}

void RoutineScheduler::ResumeAfterFixedStep() {
    ResumeWhere([](const RoutineState& s) { return s.wait == detail::WaitKind::FixedUpdate; });
}

void RoutineScheduler::ResumeInUpdate() {
    const int frame = Time::frameCount();
    const double time = Time::timeAsDouble();
    const double realtime = Time::realtimeSinceStartupAsDouble();
    ResumeWhere([&](const RoutineState& s) {
        // A NextFrame wait begun in frame 7 is passed over in 7 and resumes in 8; a WaitForSeconds
        // of 0 does the same.
        if (s.waitFrame >= frame) {
            return false;
        }
        switch (s.wait) {
            case detail::WaitKind::NextFrame: return true;
            case detail::WaitKind::Seconds: return time >= s.until;
            case detail::WaitKind::SecondsRealtime: return realtime >= s.until;
            case detail::WaitKind::Condition: return s.condition();
            case detail::WaitKind::Operation: return s.operation == nullptr || s.operation->isDone();
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    ResumeWhere([](const RoutineState& s) { return s.wait == detail::WaitKind::EndOfFrame; });
}

// Awaitables.

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was made but never started or awaited.
    if (m_handle) {
        m_handle.destroy();
    }
}

void Routine::await_suspend(Handle awaiting) {
    // The move hands the frame to the scheduler, so the awaited Routine's destructor finds nothing
    // to destroy.
    RoutineScheduler::Instance().StartSubRoutine(awaiting, std::move(*this));
}

bool RoutineHandle::IsRunning() const { return m_id != 0 && RoutineScheduler::Instance().IsRunning(m_id); }

void RoutineHandle::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::Instance().WaitForRoutine(awaiting, m_id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // Stored as a point in time, not a length: 2 seconds awaited at time 10 gives 12.
    detail::SuspendOn(h, detail::WaitKind::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, detail::WaitKind::SecondsRealtime, Time::realtimeSinceStartupAsDouble() + seconds);
}

bool OperationAwaiter::await_ready() const { return operation == nullptr || operation->isDone(); }

void OperationAwaiter::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Instance().SuspendOnOperation(h, operation);
}

OperationAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& operation) {
    return OperationAwaiter{operation};
}

namespace detail {
void SuspendOn(Routine::Handle awaiting, WaitKind kind, double until, std::function<bool()> condition) {
    RoutineScheduler::Instance().Suspend(awaiting, kind, until, std::move(condition));
}
}  // namespace detail

}  // namespace engine
