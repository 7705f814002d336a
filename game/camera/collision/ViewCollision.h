#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

// Base of the camera distance algorithms: how far behind a look-at point the camera may stand, and the one
// rule that decides what a cast hit means for the camera.
class ViewCollision {
public:
    enum class CollisionClass : int32_t {
        Collision = 0,
        Trigger = 1,
        Ignore = 2,
        IgnoreTransparent = 3,
    };

    explicit ViewCollision(engine::Ref<Config::Config> config) : config(std::move(config)) {}
    virtual ~ViewCollision() = default;
    ViewCollision(const ViewCollision&) = delete;
    ViewCollision& operator=(const ViewCollision&) = delete;

    // The distance behind `cameraTarget`, along -`cameraDir`, at which the camera may stand.
    virtual float Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                          float distance) = 0;

    static CollisionClass GetCollisionClass(const engine::physics::Collider& collider,
                                            std::string_view ignoreTag, std::string_view transparentTag);
    // Keeps the collider's object fading while it stands in the way.
    static void UpdateTransparency(const engine::physics::Collider& collider);

    engine::Ref<Config::Config> config;

protected:
    // Walks the sorted hits: the nearest solid one sets the distance (less the tolerance, plus `offset`),
    // every see-through one along the whole cast is faded. The result is clamped to [MinDistance, distance],
    // the lower bound first.
    float WalkHits(const std::vector<engine::physics::RaycastHit>& hits, float tolerance, float offset,
                   float distance) const;
    static void SortNearestFirst(std::vector<engine::physics::RaycastHit>& hits);
    std::string IgnoreTag() const;
    std::string TransparentTag() const;
};

}  // namespace Game::Character::CollisionSystem
