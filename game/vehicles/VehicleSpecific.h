#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/vehicles/VehicleList.h"

namespace Game::Vehicle {

// A model's interior part, taken from its pool while the player drives, and the model's data.
class VehicleSpecific : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleSpecific)

public:
    VehicleSpecific() = default;
    VehicleSpecific(const VehicleSpecific&) = default;

    VehicleList Name = VehicleList::None;
    // Seated and dead driver poses.
    engine::Ref<engine::Transform> Skeleton;
    engine::Ref<engine::Transform> SkeletonDead;
    // An NPC driver's seat status on the driver's hips; degrees.
    engine::Vector3 DriverStatusPosition;
    engine::Vector3 DriverStatusRotation;
    // Poses for the player only; the shared ones when absent.
    engine::Ref<engine::Transform> PlayerOnlySkeleton;
    engine::Ref<engine::Transform> PlayerOnlyDeadSkeleton;
    // The player's seat status under the vehicle; degrees.
    engine::Vector3 PlayerDriverStatusPosition;
    engine::Vector3 PlayerDriverStatusRotation;
    // Metres: spawn clearance radius; exit ray, sensor and drowning height; sensor widths.
    float MaxLength = 3.0f;
    float MaxHeight = 2.0f;
    float MaxWidth = 2.5f;
    bool HasRadio = true;
    // Seconds an NPC driver pulled out by force takes to get out.
    float forceGetOutAnimationLength = 3.0f;
    // What an NPC driver drives with.
    int32_t PullForce = 300000;
    int32_t EngineTorque = 10000;
    int32_t RotateForce = 10000;
    float BrakeTorque = 50.0f;
    // Degrees.
    int32_t SteerMaxAngle = 60;
    // In the vehicle's frame: where the direction arrows stand over a driven vehicle.
    engine::Vector3 ArrowPosOffset;

    engine::Ref<engine::Transform> PlayerSkeleton() const {
        return PlayerOnlySkeleton ? PlayerOnlySkeleton : Skeleton;
    }
    engine::Ref<engine::Transform> PlayerDeadSkeleton() const {
        return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton : SkeletonDead;
    }
};

}  // namespace Game::Vehicle
