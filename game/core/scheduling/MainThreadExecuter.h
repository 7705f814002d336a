#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Behaviour.h"
#include "engine/core/StaticReset.h"

// Runs on the main thread the callbacks that other threads hand over (the advertising service's answers),
// a few per frame in the order they came. One executer serves the whole run: it survives scene loads, and
// a second one destroys itself.
class MainThreadExecuter : public engine::Behaviour {
    ENGINE_COMPONENT(MainThreadExecuter)

public:
    using Runnable = std::function<void()>;

    MainThreadExecuter() = default;
    // Designer values only: a copy starts with an empty queue of its own.
    MainThreadExecuter(const MainThreadExecuter& other)
        : Behaviour(other), RunsPerFrame(other.RunsPerFrame) {}

    // The most callbacks run in one frame.
    int32_t RunsPerFrame = 5;

    // The registered executer, or null before one is created. Safe from any thread.
    static MainThreadExecuter* Instance() { return s_instance.load(std::memory_order_acquire); }

    // Queues a callback. Safe from any thread.
    void Run(Runnable runnable);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    // Other threads reach the executer through this, not through a Ref: a Ref resolves through the object
    // registry, which only the main thread may touch.
    static std::atomic<MainThreadExecuter*> s_instance;
    static const engine::StaticResetRegistrar s_reset;

    std::mutex m_lock;
    std::deque<Runnable> runnables;
};
