/*
 * Connects the pool and the "Smash" animation event to a humanoid body. Init and DeInit pass
 * straight to BaseNPC, while Smash goes to the running controller's AnimationController with the
 * NPC's status and its own object, provided that controller is a SmartHumanoidController.
 */
#include "game/npc/root/HumanoidNPC.h"

#include "game/npc/smart/SmartHumanoidAnimationController.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace Game::Enemy {

using engine::Ref;

// A copy takes the operations with the behaviour.
HumanoidNPC::HumanoidNPC() {
    RegisterOperation("Smash", &HumanoidNPC::Smash);
}

void HumanoidNPC::Init() {
    BaseNPC::Init();
}

void HumanoidNPC::DeInit() {
    BaseNPC::DeInit();
}

void HumanoidNPC::Smash() {
    const Ref<SmartHumanoidController> smart =
        CurrentController() ? CurrentController().As<SmartHumanoidController>() : Ref<SmartHumanoidController>();
    if (!smart || !smart->AnimationController)
        return;
    smart->AnimationController->Smash(StatusNpc, {Ref<engine::GameObject>(gameObject())});
}

}  // namespace Game::Enemy
