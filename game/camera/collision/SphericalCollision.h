#pragma once

#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "game/camera/collision/ViewCollision.h"

namespace Game::Character::CollisionSystem {

// "Spherical": a sphere swept back from just in front of the look-at point; a ray when the sphere would
// start inside solid geometry.
class SphericalCollision final : public ViewCollision {
public:
    using ViewCollision::ViewCollision;

    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                  float distance) override;

    engine::Ray ray;
    std::vector<engine::physics::RaycastHit> hits;
};

}  // namespace Game::Character::CollisionSystem
