#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Game::Vehicle {

class DrivableVehicle;

// The two wheels of a bicycle or motorbike: the front one is the vehicle's first steering wheel, the rear
// one any other wheel collider under its body.
struct TwoWheels {
    engine::Ref<engine::physics::WheelCollider> front;
    engine::Ref<engine::physics::WheelCollider> rear;

    // Throws, naming the vehicle and the controller, when either wheel is missing.
    static TwoWheels Find(const DrivableVehicle& vehicle, const engine::Ref<engine::physics::Rigidbody>& body,
                          const char* controllerName);
};

}  // namespace Game::Vehicle
