#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/weapons/combos/BaseComboEffect.h"

namespace Game::Character::CharacterController {
class AnimationController;
}

// Faster movement for the player body: its speed factors, air speed and climbing speed, a share per stack.
class SpeedBurstCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(SpeedBurstCombo)

public:
    SpeedBurstCombo() = default;
    SpeedBurstCombo(const SpeedBurstCombo&) = default;

    float SpeedPercentPerStack = 10.0f;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    void Apply(float factor) const;

    engine::Ref<Game::Character::CharacterController::AnimationController> animationController;
    engine::Vector2 originalSpeedMults;
    float originalAirSpeed = 0.0f;
    float originalClimbeSpeed = 0.0f;
};
