#pragma once

#include <array>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Vector2.h"
#include "engine/physics/RaycastHit.h"
#include "game/camera/collision/ViewCollision.h"

namespace Game::Character::CollisionSystem {

// "Volumetric": a fan of four rays spread over a cone from the look-at point to the wanted camera position.
class VolumetricCollision final : public ViewCollision {
public:
    static constexpr float offset = -0.5f;
    static constexpr int maxRays = 4;
    static constexpr int kHitsPerRay = 10;

    explicit VolumetricCollision(engine::Ref<Config::Config> config);

    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                  float distance) override;

    std::vector<engine::physics::RaycastHit> hits;
    std::array<engine::Ray, maxRays> rays;
    engine::Vector2 coneRadius;
    std::vector<engine::physics::RaycastHit> currentHits;
};

}  // namespace Game::Character::CollisionSystem
