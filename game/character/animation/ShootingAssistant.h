#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character {

// Sits on the shooting states of a humanoid's animator and fires the weapon in hand at the animation's
// pace: once when the state starts, and again on every update from 0.9 of its first loop on, where the
// weapon's own cooldown decides whether a call makes a shot. The state plays at "ShootSpeed", so a 1 s
// clip lasts one attack delay.
class ShootingAssistant : public engine::anim::StateMachineBehaviourOf<ShootingAssistant> {
public:
    engine::Ref<Weapons::WeaponController> weaponController;
    // The attack of the current cycle has been made.
    bool shooted = false;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

    void WeaponControllerInitialize(engine::anim::Animator& animator);
};

}  // namespace Game::Character
