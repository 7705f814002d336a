/*
 * Keeps a list of one-shot callbacks per pooled object and runs them when the object is about to
 * go back; running them empties the list, so they must be registered again for the next return.
 */
#include "game/core/pool/PoolEventProcessor.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Game::GlobalComponent {

void PoolEventProcessor::AddBeforeReturnToPoolEvent(const engine::Ref<engine::GameObject>& poolingObject,
                                                    PoolEvent callback) {
    std::vector<PoolEvent>& list = events[poolingObject];
    // An equal callback registered twice is kept once and runs once.
    if (std::find(list.begin(), list.end(), callback) == list.end())
        list.push_back(std::move(callback));
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(
    const engine::Ref<engine::GameObject>& poolingObject) {
    const auto found = events.find(poolingObject);
    if (found == events.end() || found->second.empty())
        return;
    // Taken out first: a callback may register callbacks for the object's next return.
    const std::vector<PoolEvent> callbacks = std::exchange(found->second, {});
    // Newest first: callbacks added as A, B, C run as C, B, A.
    for (auto callback = callbacks.rbegin(); callback != callbacks.rend(); ++callback) {
        if (!callback->IsAlive())
            continue;
        // Caught per callback, so one that throws a standard exception does not keep the remaining
        // ones from running.
        try {
            (*callback)(poolingObject);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string(error.what()) + "\n" + engine::Log::Backtrace());
        }
    }
}

}  // namespace Game::GlobalComponent
