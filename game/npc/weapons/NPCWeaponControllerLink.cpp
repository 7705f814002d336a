/*
 * Finds the weapon controller for an animator by going up to its NPC and checking which kind of
 * controller that NPC runs.
 */
#include "game/npc/weapons/NPCWeaponControllerLink.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"

namespace Game::Enemy {

void ResolveNpcWeaponController(engine::anim::Animator& animator,
                                engine::Ref<SmartHumanoidWeaponController>& weaponController) {
    // Cleared first, so each early return leaves null instead of the link from an earlier entry.
    weaponController = nullptr;
    const engine::Ref<BaseNPC> npc = animator.gameObject().GetComponentInParent<BaseNPC>(true);
    if (!npc || !npc->CurrentController())
        return;
    // The bot controller of the match resolves here too once it exists.
    if (const auto smart = npc->CurrentController().As<SmartHumanoidController>())
        weaponController = smart->WeaponController;
}

}  // namespace Game::Enemy
