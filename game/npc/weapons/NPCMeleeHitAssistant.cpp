/*
 * Turns a melee animation state into one blow: entry finds the weapon controller and stores the
 * attack number, and the first update passes that number on.
 */
#include "game/npc/weapons/NPCMeleeHitAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "game/npc/weapons/NPCWeaponControllerLink.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"

namespace Game::Enemy {

void NPCMeleeHitAssistant::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                        int) {
    ResolveNpcWeaponController(animator, weaponController);
    meleeAttackState = animator.GetInteger("Melee");
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
    if (hitted)
        return;
    if (weaponController)
        weaponController->MeleeWeaponAttack(meleeAttackState);
    // Set even when no controller was found, so the state does not try again before its next
    // entry.
    hitted = true;
}

}  // namespace Game::Enemy
