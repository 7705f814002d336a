#pragma once

#include "game/npc/root/BaseNPC.h"

namespace Game::Enemy {

// The root of a humanoid NPC. Its body's smash animation calls Smash by name.
class HumanoidNPC : public BaseNPC {
    ENGINE_COMPONENT(HumanoidNPC)

public:
    HumanoidNPC();
    HumanoidNPC(const HumanoidNPC&) = default;

    void Init() override;
    void DeInit() override;
    // The ground smash lands; only the fighting controller's body strikes, any other controller ignores it.
    void Smash();
};

}  // namespace Game::Enemy
