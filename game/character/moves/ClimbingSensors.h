#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game::Character::CharacterController {

// Two probes along the player's forward, one at head height and one lower, that tell whether a
// climbable wall is in front and whether the upper probe has passed the wall's top edge. A short loss
// of the wall is bridged by a few grace checks, so that the climb does not flicker at seams.
class ClimbingSensors : public engine::Behaviour {
    ENGINE_COMPONENT(ClimbingSensors)
public:
    ClimbingSensors();

    void CheckWall(bool& hasWall, bool& shouldClimbToTop);
    // Switches the sensors off for `disableTime`, so that a body jumping off a wall does not cling to it.
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors();

    float RaycastLength = 1.0f;
    bool DrawDebug = false;
    engine::Ref<engine::Transform> TopPoint;
    engine::Ref<engine::Transform> BottomPoint;
    engine::Ref<engine::Transform> playerTransform;
    int HookLayerMask = 0;
    bool prevHasWall = false;
    int timer = 0;
    int maxNoWallTick = 10;
    bool disabled = false;
    float disableTime = 1.0f;
    float lastCheckTime = 0.0f;

private:
    bool Probe(const engine::Transform& origin) const;
};

}  // namespace Game::Character::CharacterController
