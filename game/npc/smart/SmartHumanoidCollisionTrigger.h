#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class SmartHumanoidController;

// A trigger in front of or beside a fighting NPC: while anything stays inside it, it tells the controller
// that that side is blocked, so the NPC steps round what stands in its way.
class SmartHumanoidCollisionTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(SmartHumanoidCollisionTrigger)

public:
    enum class HumanoidSensorType : int32_t {
        Front = 0,
        Right = 1,
        Left = 2,
    };

    SmartHumanoidCollisionTrigger() = default;
    SmartHumanoidCollisionTrigger(const SmartHumanoidCollisionTrigger&) = default;

    HumanoidSensorType SensorType = HumanoidSensorType::Front;
    engine::Ref<SmartHumanoidController> HumanoidController;

    void OnTriggerStay(engine::physics::Collider& other) override;
};

}  // namespace Game::Enemy
