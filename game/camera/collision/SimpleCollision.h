#pragma once

#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "game/camera/collision/ViewCollision.h"

namespace Game::Character::CollisionSystem {

// "Simple": one ray from the look-at point back to where the camera wants to be.
class SimpleCollision final : public ViewCollision {
public:
    using ViewCollision::ViewCollision;

    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                  float distance) override;

    engine::Ray ray;
    std::vector<engine::physics::RaycastHit> hits;
};

}  // namespace Game::Character::CollisionSystem
