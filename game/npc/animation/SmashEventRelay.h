#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class HumanoidNPC;

// Sits beside an NPC's animator, on the model below the NPC's root: the smash clip's "Smash" event reaches
// only the animator's own object, and the NPC that acts on it is the root's.
class SmashEventRelay : public engine::Behaviour {
    ENGINE_COMPONENT(SmashEventRelay)

public:
    SmashEventRelay();
    SmashEventRelay(const SmashEventRelay&) = default;

    void Smash();

private:
    engine::Ref<HumanoidNPC> npc;
};

}  // namespace Game::Enemy
