#pragma once

#include "engine/core/Ref.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Vehicle {

class DrivableVehicle;

// The vehicle's health and damage states. So far the way from a hit vehicle to its driver.
class VehicleStatus : public HitEntity {
    ENGINE_COMPONENT(VehicleStatus)

public:
    VehicleStatus() = default;
    VehicleStatus(const VehicleStatus&) = default;

    // The vehicle protects its driver.
    bool IsArmored = false;

    // The vehicle's current driver-seat status; none when nobody drives.
    engine::Ref<HitEntity> GetVehicleDriver() const;

    void Awake() override;

private:
    engine::Ref<DrivableVehicle> rootDrivableVehicle;
};

}  // namespace Game::Vehicle
