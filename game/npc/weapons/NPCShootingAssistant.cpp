/*
 * Ties gunfire to the shooting animation: entry links the controller and sets the playback speed,
 * and updates ask the controller to fire.
 */
#include "game/npc/weapons/NPCShootingAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "game/npc/weapons/NPCWeaponControllerLink.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/weapons/Weapon.h"

namespace Game::Enemy {

void NPCShootingAssistant::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                        int) {
    ResolveNpcWeaponController(animator, weaponController);
    if (weaponController && weaponController->CurrentWeapon()) {
        // A delay of 0.5 gives a ShootSpeed of 2.
        const float delay = weaponController->CurrentWeapon()->AttackDelay;
        // A weapon without a delay keeps the clip's own pace rather than an endless speed.
        if (delay > 0.0f)
            animator.SetFloat("ShootSpeed", 1.0f / delay);
    }
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(engine::anim::Animator&, const engine::anim::AnimatorStateInfo& stateInfo,
                                         int) {
    if (!shooted) {
        if (weaponController)
            weaponController->InvokedAttack();
        shooted = true;
    }
    // Tested after the call above, so re-arming takes effect on the next update. With updates at
    // 0.5, 0.95 and 1.05, the first calls, the second only re-arms, and the third calls again.
    if (stateInfo.normalizedTime > 0.9f)
        shooted = false;
}

}  // namespace Game::Enemy
