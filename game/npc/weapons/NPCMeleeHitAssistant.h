#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class SmartHumanoidWeaponController;

// On the melee states of a fighting NPC's animator: one blow of the weapon in hand per entry into the
// state, the one the animator's "Melee" names.
class NPCMeleeHitAssistant : public engine::anim::StateMachineBehaviourOf<NPCMeleeHitAssistant> {
public:
    engine::Ref<SmartHumanoidWeaponController> weaponController;
    int meleeAttackState = 0;
    bool hitted = false;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

}  // namespace Game::Enemy
