/*
 * Compares the engine's frame number with the last one seen; both queries share that memory, so
 * whichever runs first in a frame uses up its "new" answer.
 */
#include "game/core/scheduling/OneFrameFixedUpdate.h"

#include "engine/core/Time.h"

namespace Game::GlobalComponent {

bool OneFrameFixedUpdate::SeenThisFrame() {
    const int32_t frame = engine::Time::frameCount();
    if (_prevFrame == frame)
        return true;
    _fixedCounts = 1;
    _prevFrame = frame;
    return false;
}

bool OneFrameFixedUpdate::IsSameFrameCountFrame() {
    if (!SeenThisFrame())
        return false;
    ++_fixedCounts;
    return true;
}

bool OneFrameFixedUpdate::IsSameFrame() {
    return SeenThisFrame();
}

}  // namespace Game::GlobalComponent
