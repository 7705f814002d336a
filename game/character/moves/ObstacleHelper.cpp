/*
 * Finds an obstacle with two rays and grades it: one forward for a steep face, one downward just
 * behind that face for the top. GetType then checks the head-room above the top and grades its
 * rise over the feet. A missed ray gives the zero record, while a top that is too high or too
 * cramped comes back with its points filled in but type None.
 */
#include "game/character/moves/ObstacleHelper.h"

#include <optional>

#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Character::CharacterController {

using engine::Vector3;
using engine::physics::Physics;
using engine::physics::RaycastHit;

namespace {

// Hits come nearest first.
template <class Accept>
std::optional<RaycastHit> NearestHit(const Vector3& origin, const Vector3& direction, float length,
                                     int layerMask, Accept accept) {
    // Taken by non-const reference so that the accepted hit can be moved out of the list.
    for (RaycastHit& hit : Physics::RaycastAll(origin, direction, length, layerMask)) {
        if (!hit.isTrigger && accept(hit))
            return std::move(hit);
    }
    return std::nullopt;
}

}  // namespace

Obstacle ObstacleHelper::FindObstacle(const Vector3& pos, const Vector3& dir, float maxDistance,
                                      float maxHeight, int layerMask) {
    const std::optional<RaycastHit> face = NearestHit(
        pos + Vector3::up() * 0.5f, dir, maxDistance, layerMask,
        [](const RaycastHit& hit) { return Vector3::Dot(hit.normal, Vector3::up()) < MaxFaceUpDot; });
    if (!face)
        return {};
    // Starting 0.25 past the face lets the downward ray land on the top instead of running along
    // the face. For a level dir and a maxHeight of 2, it starts 2.5 above pos and ends at 0.5, the
    // height of the forward ray.
    const Vector3 topProbe = face->point + dir * 0.25f + Vector3::up() * maxHeight;
    // The caller's layerMask limits only the face; the top is sought on the default raycast
    // layers.
    const std::optional<RaycastHit> top =
        NearestHit(topProbe, Vector3::down(), maxHeight, Physics::kDefaultRaycastLayers,
                   [](const RaycastHit&) { return true; });
    if (!top)
        return {};
    // The fourth value is the ray's drop, not the obstacle's rise: in the case above, a top 1.2
    // over pos stores 1.3 but is graded by 1.2, as ObstacleMedium.
    return {GetType(pos, top->point), top->point, face->normal, top->distance, face->distance};
}

ObstacleType ObstacleHelper::GetType(const Vector3& ground, const Vector3& wall) {
    // Only something solid takes the head-room: a trigger volume above the top does not.
    RaycastHit above;
    if (Physics::Raycast(wall, Vector3::up(), above, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                         engine::physics::QueryTriggerInteraction::Ignore) &&
        above.distance < HeightCharacter)
        return ObstacleType::None;
    const float height = wall.y - ground.y;
    // Each bound belongs to the grade above it: a rise of exactly 1.0 is ObstacleMedium, and
    // exactly 3.0 is None.
    if (height < HeightObstacleLow)
        return ObstacleType::ObstacleLow;
    if (height < HeightObstacleMid)
        return ObstacleType::ObstacleMedium;
    if (height < HeightObstacleHigh)
        return ObstacleType::ObstacleHigh;
    return ObstacleType::None;
}

}  // namespace Game::Character::CharacterController
