#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/npc/ActionType.h"

namespace Game::Enemy {

class WeaponForSmartHumanoidNPC;

// The designer's links to an NPC's body parts and its temper, read by the fighting controllers and by
// the registry's alarms.
class SpecificNPCLinks : public engine::Behaviour {
    ENGINE_COMPONENT(SpecificNPCLinks)

public:
    engine::Ref<engine::GameObject> Hips;
    engine::Ref<engine::GameObject> Head;
    engine::Ref<engine::GameObject> LeftHand;
    engine::Ref<engine::GameObject> RightHand;
    std::vector<engine::Ref<engine::physics::Collider>> ModelColliders;
    // The kit template the fighting controller draws; none: the NPC fights with nothing.
    engine::Ref<WeaponForSmartHumanoidNPC> UsingWeapons;
    // Every coward in range of an area alarm is alarmed, whoever the victim.
    ActionType SmartActionType = ActionType::Neutral;
    // Seconds.
    float SmartSprintTime = 2.0f;
};

}  // namespace Game::Enemy
