#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class SmartHumanoidWeaponController;

// On the shooting states of a fighting NPC's animator: the gun in hand fires once per entry into the
// state, and again on every update from 0.9 of it on, where the gun's own state decides whether a call
// makes a shot. The state plays at "ShootSpeed", so one cycle lasts one attack delay.
class NPCShootingAssistant : public engine::anim::StateMachineBehaviourOf<NPCShootingAssistant> {
public:
    engine::Ref<SmartHumanoidWeaponController> weaponController;
    bool shooted = false;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

}  // namespace Game::Enemy
