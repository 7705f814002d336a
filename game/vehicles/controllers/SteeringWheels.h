#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

namespace Game::Vehicle {

// The wheel colliders of a vehicle that steer.
class SteeringWheels : public engine::Behaviour {
    ENGINE_COMPONENT(SteeringWheels)

public:
    SteeringWheels() = default;
    SteeringWheels(const SteeringWheels&) = default;

    std::vector<engine::Ref<engine::physics::WheelCollider>> Wheels;
};

}  // namespace Game::Vehicle
