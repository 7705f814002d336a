#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character {

class SurfaceSensor;
namespace CharacterController {
class AnimationController;
class Player;
}  // namespace CharacterController

// Puts one player body's parts in working order, each time the body becomes current.
class PlayerInitializer : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInitializer)

public:
    // Each is taken from the body when it is not set.
    engine::Ref<CharacterController::AnimationController> PlayerAm;
    engine::Ref<Weapons::WeaponController> PlayerWc;
    engine::Ref<CharacterController::Player> PlayerStatus;
    engine::Ref<SurfaceSensor> WaterSensor;

    // The animation controller, the weapon controller, the body (health set up), then the water sensor.
    void Initialaize();
};

}  // namespace Game::Character
