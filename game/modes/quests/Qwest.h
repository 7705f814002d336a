#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/modes/quests/BaseTask.h"

namespace Game::GlobalComponent::Qwest {

// A quest: a chain of tasks worked through one at a time. So far what the event bus needs: the task
// that hears the events.
class Qwest {
public:
    Qwest() = default;
    // Starts at the first task.
    explicit Qwest(std::vector<std::shared_ptr<BaseTask>> tasks)
        : TasksList(std::move(tasks)), currentTask(TasksList.empty() ? nullptr : TasksList.front()) {}

    std::string Name;
    std::string QwestTitle;
    std::vector<std::shared_ptr<BaseTask>> TasksList;

    const std::shared_ptr<BaseTask>& GetCurrentTask() const { return currentTask; }
    void SetCurrentTask(std::shared_ptr<BaseTask> task) { currentTask = std::move(task); }

private:
    std::shared_ptr<BaseTask> currentTask;
};

}  // namespace Game::GlobalComponent::Qwest
