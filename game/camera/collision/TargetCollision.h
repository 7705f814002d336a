#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

// How far the look-at point may lie from the followed body's head before a wall comes between them.
class TargetCollision {
public:
    static constexpr const char* Ignorecollisiontag = "IgnoreCollisionTag";
    static constexpr const char* Transparentcollisiontag = "TransparentCollisionTag";
    static constexpr const char* Targetsphereradius = "TargetSphereRadius";
    static constexpr int kMaxHits = 10;

    explicit TargetCollision(engine::Ref<Config::Config> config);

    // 1 when nothing solid stands between the head and the look-at point, else the free fraction of the way
    // (less the sphere radius), in [0, 1].
    float CalculateTarget(const engine::Vector3& targetHead, const engine::Vector3& cameraTarget);

    std::vector<engine::physics::RaycastHit> hits;
    engine::Ref<Config::Config> config;
    std::vector<engine::physics::RaycastHit> currentHits;
};

}  // namespace Game::Character::CollisionSystem
