/*
 * Holds what the distance algorithms share: classifying a collider, sorting hits and turning them
 * into one camera distance. An algorithm gathers hits with its own cast, sorts them and calls
 * WalkHits, which classifies each one, lets solid hits limit the distance and reports see-through
 * ones to the TransparencyManager. Both tags come from the config, and a missing tag is treated as
 * an empty string.
 */
#include "game/camera/collision/ViewCollision.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/camera/collision/IgnoreCollision.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/collision/TransparentCollision.h"
#include "game/camera/config/Config.h"

namespace Game::Character::CollisionSystem {

using engine::physics::RaycastHit;

// The order of the checks sets the priority: a trigger stays a trigger whatever its markers, and
// ignoring wins over see-through, so an object marked as both is not faded.
ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const engine::physics::Collider& collider,
                                                               std::string_view ignoreTag,
                                                               std::string_view transparentTag) {
    if (collider.isTrigger)
        return CollisionClass::Trigger;
    const engine::GameObject& object = collider.gameObject();
    // A marker that does not apply in the current mode falls through to the tag checks, which may
    // still ignore the object.
    if (const auto ignore = object.GetComponent<IgnoreCollision>();
        ignore && ignore->IsWorkingForCurrentCamera())
        return CollisionClass::Ignore;
    if (object.CompareTag(ignoreTag))
        return CollisionClass::Ignore;
    if (object.GetComponent<TransparentCollision>() || object.CompareTag(transparentTag))
        return CollisionClass::IgnoreTransparent;
    return CollisionClass::Collision;
}

void ViewCollision::UpdateTransparency(const engine::physics::Collider& collider) {
    TransparencyManager::Instance().UpdateObject(engine::MakeRef(collider.gameObject()));
}

float ViewCollision::WalkHits(const std::vector<RaycastHit>& hits, float tolerance, float offset,
                              float distance) const {
    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    float best = std::numeric_limits<float>::infinity();
    float result = distance;
    // The walk goes on past the nearest solid hit, because see-through objects behind it must be
    // reported as well.
    for (const RaycastHit& hit : hits) {
        if (!hit.collider)
            continue;
        switch (GetCollisionClass(*hit.collider, ignoreTag, transparentTag)) {
            case CollisionClass::Collision:
                if (hit.distance < best) {
                    best = hit.distance;
                    // Stops the camera short of the wall: a hit at 3 with tolerance 0.2 and offset
                    // 0 gives 2.8.
                    result = hit.distance - tolerance + offset;
                }
                break;
            case CollisionClass::IgnoreTransparent:
                UpdateTransparency(*hit.collider);
                break;
            case CollisionClass::Trigger:
            case CollisionClass::Ignore:
                break;
        }
    }
    const float minDistance = config->GetFloat("MinDistance");
    // MinDistance wins even over a shorter wanted distance: with a minimum of 1 and a distance of
    // 0.5, the result is 1.
    if (result < minDistance)
        return minDistance;
    return result > distance ? distance : result;
}

void ViewCollision::SortNearestFirst(std::vector<RaycastHit>& hits) {
    // A stable sort keeps hits at equal distance in the order the cast delivered them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::string ViewCollision::IgnoreTag() const {
    return config->GetString("IgnoreCollisionTag").value_or("");
}

std::string ViewCollision::TransparentTag() const {
    return config->GetString("TransparentCollisionTag").value_or("");
}

}  // namespace Game::Character::CollisionSystem
