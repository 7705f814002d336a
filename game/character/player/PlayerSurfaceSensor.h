#pragma once

#include "engine/core/Ref.h"
#include "game/character/body/SurfaceSensor.h"

namespace Game::Character {

namespace CharacterController {
class Player;
}

// The player's surface sensor: while the player sits in a vehicle, the body's own step does not run, so
// the sensor runs its drowning check.
class PlayerSurfaceSensor : public SurfaceSensor {
    ENGINE_COMPONENT(PlayerSurfaceSensor)

public:
    // None on bodies that are not the player's.
    engine::Ref<CharacterController::Player> player;

    void FixedUpdate() override;
};

}  // namespace Game::Character
