#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/combos/BaseComboEffect.h"

namespace Game::Character::CharacterController {
class Human;
}

// Keeps the player body from being knocked down by collisions or explosions while it runs.
class ImuneToFallCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(ImuneToFallCombo)

public:
    ImuneToFallCombo() = default;
    ImuneToFallCombo(const ImuneToFallCombo&) = default;

    bool CollisionInvul = false;
    bool ExplosionInvul = false;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    engine::Ref<Game::Character::CharacterController::Human> player;
    // The body's protections are counted, shared with flight and other buffs: the buff holds one count
    // of each flag, however many stacks it has, and gives back only what it took.
    bool collisionTaken = false;
    bool explosionTaken = false;
};
