/*
 * Links the animator to the weapon controller. Entering a state reads the "Melee" integer and
 * rearms a one-shot flag; the first update after that passes the stored value to
 * MeleeWeaponAttack.
 */
#include "game/weapons/melee/MeleeHitAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/scenes/GameManager.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Weapons {

void MeleeHitAssistant::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                     int) {
    previousInteger = 0;
    meleeAttackState = animator.GetInteger("Melee");
}

void MeleeHitAssistant::OnStateUpdate(engine::anim::Animator& animator,
                                      const engine::anim::AnimatorStateInfo&, int) {
    if (previousInteger != 0)
        return;
    // Set before the controller is looked up, so a failed lookup is logged at most once per entry
    // instead of on each update.
    previousInteger = 1;
    if (!weaponController)
        weaponController = animator.gameObject().GetComponentInParent<WeaponController>(true);
    if (!weaponController) {
        if (Managers::GameManager::ShowDebugs)
            engine::Log::Error("Can't find WeaponController");
        return;
    }
    weaponController->MeleeWeaponAttack(meleeAttackState);
}

}  // namespace Game::Weapons
