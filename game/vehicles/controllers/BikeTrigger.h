#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"

namespace Game::Vehicle {

class VehicleController;

// A trigger volume at the front of a two-wheeler: an obstacle that enters it throws the rider off. The
// vehicle enables it when a body starts riding and disables it when the rider gets off.
class BikeTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(BikeTrigger)

public:
    BikeTrigger() = default;
    BikeTrigger(const BikeTrigger& other) : Behaviour(other) {}

    // The vehicle's current controller, taken at Init.
    engine::Ref<VehicleController> controller;

    void Init();

    void Awake() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    static void ResetStatics();
    static int32_t collisionSensorLayerNumber;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Vehicle
