#pragma once

#include <cstdint>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace Game::Weapons {

class WeaponController;

// On the melee states of a body's animator: once per entry into such a state it starts, in the weapon in
// hand, the swing that the animator's "Melee" value names.
class MeleeHitAssistant : public engine::anim::StateMachineBehaviourOf<MeleeHitAssistant> {
public:
    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

private:
    engine::Ref<WeaponController> weaponController;
    // Set once the swing of this entry was started.
    int32_t previousInteger = 0;
    int32_t meleeAttackState = 0;
};

}  // namespace Game::Weapons
