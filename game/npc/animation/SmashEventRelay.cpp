#include "game/npc/animation/SmashEventRelay.h"

#include "game/npc/root/HumanoidNPC.h"

namespace Game::Enemy {

// A copy takes the operation with the behaviour.
SmashEventRelay::SmashEventRelay() {
    RegisterOperation("Smash", &SmashEventRelay::Smash);
}

void SmashEventRelay::Smash() {
    // Found once: the model stays under its NPC for the NPC's life.
    if (!npc)
        npc = GetComponentInParent<HumanoidNPC>();
    if (npc)
        npc->Smash();
}

}  // namespace Game::Enemy
