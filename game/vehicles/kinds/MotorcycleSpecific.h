#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/vehicles/CarSpecific.h"

namespace Game::Vehicle {

class MotorcicleHandsPositionController;

// The motorbike's pooled per-model part: the rider's model, the handlebar and the arms that follow it.
class MotorcycleSpecific : public CarSpecific {
    ENGINE_COMPONENT(MotorcycleSpecific)

public:
    MotorcycleSpecific() { GetOutAnimationTime = 3.0f; }
    MotorcycleSpecific(const MotorcycleSpecific&) = default;

    engine::Ref<engine::GameObject> DriverModel;
    engine::Ref<engine::GameObject> Helm;
    // Degrees the handlebar turns at full steering.
    float HelmAngle = 40.0f;
    // Over the front axle.
    engine::Ref<engine::GameObject> FrontWheelPoint;
    engine::Ref<MotorcicleHandsPositionController> HandsController;
    // Degrees of the largest visual bank.
    float MaxLeanAngle = 35.0f;
};

}  // namespace Game::Vehicle
