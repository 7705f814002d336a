/*
 * Casts a ray from the head towards the look-at point and turns the nearest solid hit into the
 * fraction of that way which is free. Hits go from the fixed buffer currentHits into hits, where
 * they are sorted and classified by the same rule the distance algorithms use. See-through objects
 * do not shorten the way, and they are not reported for fading here.
 */
#include "game/camera/collision/TargetCollision.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Ray.h"
#include "engine/physics/Physics.h"
#include "game/camera/collision/ViewCollision.h"
#include "game/camera/config/Config.h"

namespace Game::Character::CollisionSystem {

using engine::Vector3;
using engine::physics::RaycastHit;

// The buffer is given its full size up front because the cast writes into existing elements.
TargetCollision::TargetCollision(engine::Ref<Config::Config> config)
    : config(std::move(config)), currentHits(kMaxHits) {
    hits.reserve(kMaxHits);
}

float TargetCollision::CalculateTarget(const Vector3& targetHead, const Vector3& cameraTarget) {
    const std::string ignoreTag = config->GetString(Ignorecollisiontag).value_or("");
    const std::string transparentTag = config->GetString(Transparentcollisiontag).value_or("");
    const float radius = config->GetFloat(Targetsphereradius);
    const Vector3 v = cameraTarget - targetHead;
    const float length = v.magnitude();
    // A look-at point at the head leaves no way to block.
    if (length <= 0.0f)
        return 1.0f;

    const engine::Ray ray(targetHead, v / length);
    // Casting one radius further keeps clearance from a wall just behind the look-at point: with
    // length 2, radius 0.3 and a hit at 2.1, the result is 1.8 / 2 = 0.9.
    const int count = engine::physics::Physics::RaycastNonAlloc(ray, currentHits, radius + length);
    // Elements past count may still hold hits from an earlier cast.
    hits.assign(currentHits.begin(), currentHits.begin() + count);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });

    float best = std::numeric_limits<float>::infinity();
    float free = 0.0f;
    bool found = false;
    for (const RaycastHit& hit : hits) {
        if (!hit.collider || hit.distance >= best)
            continue;
        if (ViewCollision::GetCollisionClass(*hit.collider, ignoreTag, transparentTag) !=
            ViewCollision::CollisionClass::Collision)
            continue;
        best = hit.distance;
        free = hit.distance - radius;
        found = true;
    }
    // A wall closer to the head than the radius makes free negative, and the clamp then puts the
    // look-at point at the head.
    return found ? engine::Mathf::Clamp01(free / length) : 1.0f;
}

}  // namespace Game::Character::CollisionSystem
