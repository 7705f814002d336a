#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/camera/collision/IgnoreCollision.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Vehicle {

class DrivableVehicle;

// The part of a vehicle that can be hurt: hits of weapons, explosions and collisions land here. So far the
// shared damage model, the way from a hit vehicle to its driver, its side and the camera's markers while
// someone drives.
class VehicleStatus : public HitEntity {
    ENGINE_COMPONENT(VehicleStatus)

public:
    VehicleStatus() = default;
    // Designer values; the markers belong to each vehicle.
    VehicleStatus(const VehicleStatus& other);

    // The vehicle protects its driver.
    bool IsArmored = false;
    // Further colliders of the vehicle that the camera passes through while someone drives.
    std::vector<engine::Ref<engine::physics::Collider>> AdditionalColliders;

    // The vehicle's current driver-seat status; none when nobody drives.
    engine::Ref<HitEntity> GetVehicleDriver() const;
    engine::Ref<DrivableVehicle> RootVehicle() const { return rootDrivableVehicle; }

    void Initialization(bool setUpHealth) override;
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();

    void Awake() override;
    void Start() override;

private:
    engine::Ref<DrivableVehicle> rootDrivableVehicle;
    std::vector<engine::Ref<Character::CollisionSystem::IgnoreCollision>> ignoreCollisionsInstance;
};

}  // namespace Game::Vehicle
