#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/camera/modes/Type.h"
#include "game/core/controls/ControlsType.h"

namespace Game::Character {
class PlayerInitializer;
class ScanningAbility;
namespace CharacterController {
class AnimationController;
class Player;
}  // namespace CharacterController
}  // namespace Game::Character

namespace Game::Weapons {
class WeaponController;
}

// The parts of one player body (the default body, a transformer form or a power-up body) that the player
// manager and the set-up hand over when the body becomes current. The robot-and-car transformer joins it
// with the transformation.
class PlayerSetuperHelper : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerSetuperHelper)

public:
    engine::Ref<Game::Character::CharacterController::Player> PlayerScript;
    engine::Ref<Game::Weapons::WeaponController> WeaponController;
    engine::Ref<Game::Character::CharacterController::AnimationController> AnimationController;
    engine::Ref<Game::Character::PlayerInitializer> Initializer;
    Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPerson;
    // The abilities of the body; the first two decide which rope and fly buttons are shown.
    bool Rope = false;
    bool SuperFly = false;
    bool SuperKick = false;
    engine::Ref<Game::Character::ScanningAbility> ScanningAbilityScript;
    // The control panels on which this body shows its transformation button; empty when it cannot transform.
    std::vector<Game::GlobalComponent::ControlsType> TransformationControlsPanels;
};
