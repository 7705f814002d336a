/*
 * Finishes an operation once and passes it to its callbacks, whether they were added before or
 * after that moment.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        callback(*this);
        return;
    }
    m_completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (m_done) {
        return;
    }
    m_progress = 1.0f;
    m_done = true;
    // Moved out first: m_done is already set, so callbacks added during the loop run at once.
    auto callbacks = std::move(m_completed);
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

}  // namespace engine
