/*
 * Measures the free distance with a single ray and leaves the judging of its hits to WalkHits.
 */
#include "game/camera/collision/SimpleCollision.h"

#include "engine/physics/Physics.h"
#include "game/camera/config/Config.h"

namespace Game::Character::CollisionSystem {

float SimpleCollision::Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                               float distance) {
    const float tolerance = config->GetFloat("RaycastTolerance");
    ray.origin = cameraTarget;
    ray.direction = -cameraDir;
    // The extra tolerance catches walls just past the camera: at distance 5 and tolerance 0.2, a
    // wall at 5.1 gives 4.9.
    hits = engine::physics::Physics::RaycastAll(ray, tolerance + distance);
    SortNearestFirst(hits);
    return WalkHits(hits, tolerance, 0.0f, distance);
}

}  // namespace Game::Character::CollisionSystem
