#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace Game::Vehicle {

class Autopilot;

// One of the autopilot's sensor boxes (a trigger box collider): it reports whatever stays inside it to the
// autopilot among its parents.
class CollisionTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CollisionTrigger)

public:
    enum class Sensor : int32_t {
        Front = 0,
        Right = 1,
        Left = 2,
        RightBlocking = 3,
        LeftBlocking = 4,
    };
    static constexpr int32_t SensorCount = 5;

    CollisionTrigger() = default;
    // The sensor kind is the designers'; the autopilot is found by each copy.
    CollisionTrigger(const CollisionTrigger& other) : Behaviour(other), SensorType(other.SensorType) {}

    Sensor SensorType = Sensor::Front;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::physics::Collider& other) override;

private:
    void FindAutopilot();

    engine::Ref<Autopilot> autopilot;
};

}  // namespace Game::Vehicle
