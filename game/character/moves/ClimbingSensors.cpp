#include "game/character/moves/ClimbingSensors.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace Game::Character::CharacterController {

using engine::physics::Physics;

namespace {
// Checks further apart than this are not one climb: no grace is carried over.
constexpr float MaxCheckGap = 0.5f;
}  // namespace

ClimbingSensors::ClimbingSensors() {
    RegisterOperation("EnableSensors", &ClimbingSensors::EnableSensors);
}

bool ClimbingSensors::Probe(const engine::Transform& origin) const {
    return Physics::Raycast(origin.position(), playerTransform->forward(), RaycastLength, HookLayerMask);
}

void ClimbingSensors::CheckWall(bool& hasWall, bool& shouldClimbToTop) {
    const float now = engine::Time::time();
    if (now - lastCheckTime > MaxCheckGap)
        prevHasWall = false;
    if (disabled) {
        hasWall = false;
        shouldClimbToTop = false;
        prevHasWall = false;
        return;
    }
    const bool top = Probe(*TopPoint);
    const bool bottom = Probe(*BottomPoint);
    hasWall = top && bottom;
    shouldClimbToTop = bottom && !top;
    if (!hasWall && prevHasWall) {
        // The grace is spent over the whole climb: seeing the wall again does not give it back.
        if (timer < maxNoWallTick) {
            ++timer;
            hasWall = true;
        } else {
            hasWall = false;
            timer = 0;
        }
    }
    prevHasWall = hasWall;
    lastCheckTime = now;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    // Off for the full time after the latest jump, not after an earlier one.
    CancelInvoke("EnableSensors");
    Invoke("EnableSensors", disableTime);
}

void ClimbingSensors::EnableSensors() {
    disabled = false;
}

}  // namespace Game::Character::CharacterController
