/*
 * Run appends to a locked queue, and Update takes callbacks off its front and runs them, at most
 * RunsPerFrame at a time. Awake claims the shared instance pointer and OnDestroy gives it up.
 */
#include "game/core/scheduling/MainThreadExecuter.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

std::atomic<MainThreadExecuter*> MainThreadExecuter::s_instance{nullptr};
const engine::StaticResetRegistrar MainThreadExecuter::s_reset{&MainThreadExecuter::ResetStatics};

void MainThreadExecuter::ResetStatics() {
    s_instance.store(nullptr, std::memory_order_release);
}

void MainThreadExecuter::Run(Runnable runnable) {
    const std::lock_guard<std::mutex> guard(m_lock);
    runnables.push_back(std::move(runnable));
}

void MainThreadExecuter::Awake() {
    MainThreadExecuter* expected = nullptr;
    if (!s_instance.compare_exchange_strong(expected, this, std::memory_order_acq_rel)) {
        Destroy(engine::Ref<engine::GameObject>(gameObject()));
        return;
    }
    DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));
}

void MainThreadExecuter::Update() {
    if (Instance() != this)
        return;
    // With a limit of 5, twelve queued callbacks take three frames: 5, 5 and 2.
    for (int32_t run = 0; run < RunsPerFrame; ++run) {
        Runnable next;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (runnables.empty())
                return;
            next = std::move(runnables.front());
            runnables.pop_front();
        }
        // Outside the lock: a callback may queue another.
        next();
    }
}

void MainThreadExecuter::OnDestroy() {
    MainThreadExecuter* self = this;
    // The pointer is cleared only if it still names this object, so a destroyed duplicate does not
    // unregister the real executer.
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}
