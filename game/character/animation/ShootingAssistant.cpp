#include "game/character/animation/ShootingAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Log.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Character {

void ShootingAssistant::OnStateEnter(engine::anim::Animator& animator,
                                     const engine::anim::AnimatorStateInfo& /*stateInfo*/,
                                     int /*layerIndex*/) {
    if (!weaponController) {
        WeaponControllerInitialize(animator);
    }
    if (weaponController) {
        const engine::Ref<Weapons::Weapon>& weapon = weaponController->CurrentWeapon();
        // Weapon data carries a positive delay; a weapon without one keeps the clip's own pace rather than
        // an endless speed.
        if (weapon && weapon->AttackDelay > 0.0f) {
            animator.SetFloat("ShootSpeed", 1.0f / weapon->AttackDelay);
        }
    }
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(engine::anim::Animator& /*animator*/,
                                      const engine::anim::AnimatorStateInfo& stateInfo, int /*layerIndex*/) {
    if (!shooted) {
        if (weaponController) {
            weaponController->AttackWithWeapon();
        }
        shooted = true;
    }
    // Normalised time is not wrapped: past 0.9 of the first loop every update re-arms.
    if (stateInfo.normalizedTime > 0.9f) {
        shooted = false;
    }
}

void ShootingAssistant::WeaponControllerInitialize(engine::anim::Animator& animator) {
    weaponController = animator.GetComponent<Weapons::WeaponController>();
    if (!weaponController) {
        engine::Log::Error("Can't find WeaponController");
    }
}

}  // namespace Game::Character
