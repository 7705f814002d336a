#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/vehicles/VehicleType.h"

class HitEntity;

namespace Game::Vehicle {

class VehicleStatus;

// The drivable vehicle in the world. So far its kind, its status and who sits at the wheel.
class DrivableVehicle : public engine::Behaviour {
    ENGINE_COMPONENT(DrivableVehicle)

public:
    DrivableVehicle() = default;
    DrivableVehicle(const DrivableVehicle&) = default;

    // The driver-seat status of whoever drives; none when nobody does.
    engine::Ref<HitEntity> CurrentDriver;

    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    // The player's rope pulls the vehicle: each kind lets go of what holds it (a car its brakes, a
    // motorbike its rider) before the pull.
    virtual void OnRopeDrag() {}
    // Looked up among the vehicle's children on first use.
    engine::Ref<VehicleStatus> GetVehicleStatus();

private:
    engine::Ref<VehicleStatus> status;
};

}  // namespace Game::Vehicle
