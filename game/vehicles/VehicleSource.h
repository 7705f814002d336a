#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

namespace Game::Vehicle {

class DrivableVehicle;

// The vehicle's outline: a box collider on a child of the vehicle, by which sensors recognise vehicles.
class VehicleSource : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleSource)

public:
    VehicleSource() = default;
    VehicleSource(const VehicleSource&) = default;

    // The box collider of its own object, taken on first use.
    engine::Ref<engine::physics::BoxCollider> SourceCollider();
    // The vehicle it outlines, looked up among the parents on first use.
    engine::Ref<DrivableVehicle> RootVehicle();
    void SetRootVehicle(const engine::Ref<DrivableVehicle>& vehicle) { owner = vehicle; }

private:
    engine::Ref<engine::physics::BoxCollider> sourceCollider;
    engine::Ref<DrivableVehicle> owner;
};

}  // namespace Game::Vehicle
