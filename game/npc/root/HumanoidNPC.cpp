#include "game/npc/root/HumanoidNPC.h"

namespace Game::Enemy {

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
    // No controller yet carries a body that strikes: the blow lands with the fighting controller.
}

}  // namespace Game::Enemy
