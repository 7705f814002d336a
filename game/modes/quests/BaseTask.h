#pragma once

#include <cstdint>
#include <string>

#include "game/modes/events/EventDefaults.h"

namespace Game::GlobalComponent::Qwest {

// A step of a quest. It hears the game events while it is its quest's current task; the base ignores them
// all, the task kinds override the ones they count.
class BaseTask : public EventDefaults {
public:
    BaseTask() = default;
    BaseTask(const BaseTask&) = default;
    BaseTask& operator=(const BaseTask&) = default;

    // The task's line in the quest journal.
    std::string TaskText;
};

}  // namespace Game::GlobalComponent::Qwest
