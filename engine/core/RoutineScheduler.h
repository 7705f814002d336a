#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    ObjectId ownerId;
    // For the log when a step destroys its owner and then fails.
    std::string_view ownerType;
    // The sub-routine this one awaits, which ends with it.
    uint64_t subRoutine = 0;
    detail::WaitKind wait = detail::WaitKind::None;
    double until = 0.0;
    int waitFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    // Routines that resume when this one ends.
    std::vector<uint64_t> waiters;
    bool running = false;
    bool stopRequested = false;
};

// Runs every routine: starts them, resumes them at the frame loop's routine points through one
// queue (never by nested resumption), and ends them with their owner.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Instance();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void StartSubRoutine(Routine::Handle awaiting, Routine child);
    void WaitForRoutine(Routine::Handle awaiting, uint64_t target);
    void Suspend(Routine::Handle awaiting, detail::WaitKind kind, double until, std::function<bool()> condition);
    void SuspendOnOperation(Routine::Handle awaiting, std::shared_ptr<AsyncOperation> operation);

    bool IsRunning(uint64_t id) const { return m_states.count(id) != 0; }
    void Stop(uint64_t id);
    void StopAll(const Behaviour& owner);
    size_t count() const { return m_states.size(); }

    // The routine points of the frame loop.
    void ResumeAfterFixedStep();
    void ResumeInUpdate();
    void ResumeAtEndOfFrame();

private:
    // A template, not a std::function: the frame's three calls then neither allocate nor call through.
    template <class Ready>
    void ResumeWhere(const Ready& ready);
    void Drain();
    void Step(RoutineState& state);
    void Finish(uint64_t id);
    void Kill(uint64_t id);
    void Enqueue(uint64_t id) { m_queue.push_back(id); }
    RoutineState& Adopt(Routine::Handle handle, Behaviour& owner);

    std::map<uint64_t, std::unique_ptr<RoutineState>> m_states;
    std::deque<uint64_t> m_queue;
    uint64_t m_nextId = 1;
    bool m_draining = false;
};

}  // namespace engine
