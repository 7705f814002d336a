#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress of work that takes several frames (an asynchronous scene load). Routines can await it.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    // While false, a scene load stops at 0.9 and does not activate the scene.
    bool allowSceneActivation = true;

    // Called once when the operation is done (at once when added to a finished one).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    void SetProgress(float progress) { m_progress = progress; }
    void Complete();

private:
    float m_progress = 0.0f;
    bool m_done = false;
    std::vector<std::function<void(AsyncOperation&)>> m_completed;
};

}  // namespace engine
