#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class SmartHumanoidController;

// The trigger volume around a fighting NPC: everything that enters it is offered to the controller as a
// target (a vehicle's driver when the vehicle does not shield it, else the vehicle), and what leaves it is
// withdrawn. Only the entity among a leaving collider's parents is withdrawn, so a vehicle offered for its
// seat stays a target; the controller itself never lets the player go that way.
class NPCSensor : public engine::Behaviour {
    ENGINE_COMPONENT(NPCSensor)

public:
    NPCSensor() = default;
    NPCSensor(const NPCSensor&) = default;

    bool DebugLog = false;
    engine::Ref<SmartHumanoidController> SmartNpcController;

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

private:
    bool Listening() const;
};

}  // namespace Game::Enemy
