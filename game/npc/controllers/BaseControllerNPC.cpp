/*
 * Ties a controller to one NPC from Init to DeInit and lends that NPC its state machine; DeInit
 * does not restore the NPC's earlier one.
 */
#include "game/npc/controllers/BaseControllerNPC.h"

#include "game/npc/root/BaseNPC.h"

namespace Game::Enemy {

void BaseControllerNPC::Init(const engine::Ref<BaseNPC>& controlledNPC) {
    isInited = true;
    CurrentControlledNpc = controlledNPC;
    if (AnimatorWithController && controlledNPC && controlledNPC->NPCAnimator)
        controlledNPC->NPCAnimator->SetRuntimeAnimatorController(
            AnimatorWithController->runtimeAnimatorController());
}

void BaseControllerNPC::DeInit() {
    CurrentControlledNpc = nullptr;
    isInited = false;
}

}  // namespace Game::Enemy
