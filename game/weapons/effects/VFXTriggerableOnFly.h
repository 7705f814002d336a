#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/effects/TriggerableVFX.h"

namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}  // namespace Game::Character::CharacterController

// Particles that play while the default player body is in super-flight, and stop when the body is
// switched off or on.
class VFXTriggerableOnFly : public TriggerableVFX {
    ENGINE_COMPONENT(VFXTriggerableOnFly)

public:
    VFXTriggerableOnFly() = default;
    // Designer values: the subscriptions belong to each copy.
    VFXTriggerableOnFly(const VFXTriggerableOnFly& other) : TriggerableVFX(other) {}

    void Start() override;
    void SetTriggerEvent() override;
    void UnsetTriggerEvent() override;

private:
    // The objects subscribed to, so that the same ones are left.
    engine::Ref<Game::Character::CharacterController::AnimationController> animationController;
    engine::Ref<Game::Character::CharacterController::Player> player;
};
