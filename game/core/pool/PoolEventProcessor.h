#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::GlobalComponent {

// The one-shot callbacks that run just before a pooled object goes back to its pool.
class PoolEventProcessor {
public:
    using PoolEvent = engine::Delegate<void(const engine::Ref<engine::GameObject>& poolingObject)>;

    // Adds the callback unless an equal one (same owner and operation) is registered already.
    void AddBeforeReturnToPoolEvent(const engine::Ref<engine::GameObject>& poolingObject, PoolEvent callback);

    // Runs the object's callbacks newest first and forgets them: each registration serves one return. A
    // callback that throws is logged with its stack trace and the next one runs.
    void InvokeBeforeReturnToPoolEvents(const engine::Ref<engine::GameObject>& poolingObject);

private:
    std::unordered_map<engine::Ref<engine::GameObject>, std::vector<PoolEvent>> events;
};

}  // namespace Game::GlobalComponent
