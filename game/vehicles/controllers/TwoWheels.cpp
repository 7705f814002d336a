/*
 * Sorts the wheel colliders under a body by comparing each with the vehicle's first steering
 * wheel, and returns the pair only when both places are filled.
 */
#include "game/vehicles/controllers/TwoWheels.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/SteeringWheels.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::physics::WheelCollider;

TwoWheels TwoWheels::Find(const DrivableVehicle& vehicle, const Ref<engine::physics::Rigidbody>& body,
                          const char* controllerName) {
    TwoWheels found;
    const Ref<SteeringWheels> steering = vehicle.gameObject().GetComponentInChildren<SteeringWheels>(true);
    // Without a steering wheel this stays empty, so no real collider matches it and the search
    // ends in the throw.
    const Ref<WheelCollider> steered = steering && !steering->Wheels.empty() ? steering->Wheels.front() : nullptr;
    if (body) {
        for (const Ref<WheelCollider>& wheel : body->gameObject().GetComponentsInChildren<WheelCollider>(true)) {
            // With several other wheels, the last one visited becomes the rear.
            if (wheel == steered)
                found.front = wheel;
            else
                found.rear = wheel;
        }
    }
    // If both are missing, the message names the front.
    if (!found.front || !found.rear)
        throw std::runtime_error(vehicle.gameObject().name() + " " + controllerName + " is missing " +
                                 (found.front ? "RearWheelCollider" : "FrontWheelCollider"));
    return found;
}

}  // namespace Game::Vehicle
