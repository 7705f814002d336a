/*
 * Ticks a countdown and runs the callback whenever it has reached zero or below.
 */
#include "game/core/scheduling/SlowUpdateProc.h"

#include "engine/core/Time.h"

namespace Game::GlobalComponent {

void SlowUpdateProc::ProceedOnFixedUpdate() {
    if (updateCurrentTime <= 0.0f) {
        slowUpdate();
        // The interval is added after the callback, because DeltaTime() read inside it needs the
        // countdown as it ran out.
        updateCurrentTime += updateTime;
    }
    updateCurrentTime -= engine::Time::deltaTime();
}

}  // namespace Game::GlobalComponent
