#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

// The drivable vehicle on a collider's object or above it, as the collider's GetComponentInParent finds
// it. Trigger volumes around the body ask this of every collider they touch at every physics step; above
// an active object (whose parents are all active) the answer changes only with the hierarchy or with
// what the objects hold, so it is kept until either moves.
class VehicleAboveCollider {
public:
    VehicleAboveCollider() = default;
    // A copy starts knowing nothing: what the original knew was about its own objects.
    VehicleAboveCollider(const VehicleAboveCollider& /*other*/) {}
    VehicleAboveCollider& operator=(const VehicleAboveCollider& /*other*/) {
        m_known.clear();
        return *this;
    }

    engine::Ref<Vehicle::DrivableVehicle> Find(const engine::physics::Collider& collider);

private:
    struct Known {
        engine::ObjectId collider;
        engine::Ref<Vehicle::DrivableVehicle> vehicle;
    };
    // A sensor touches a handful of colliders at a time; past this many the list starts again.
    static constexpr size_t kMostKnown = 32;

    std::vector<Known> m_known;
    uint64_t m_hierarchy = 0;
    uint64_t m_components = 0;
};

}  // namespace Game::Character
