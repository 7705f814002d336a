/*
 * Holds the untyped slot write shared by the presets and the search that turns a screen point into
 * a scene point by casting a ray from the scene camera.
 */
#include "game/core/input/GameInput.h"

#include <utility>

#include "engine/physics/Physics.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/modes/CameraManager.h"

namespace Game::Character::Input {

void GameInput::SetInput(Inputs& inputs, InputType type, std::any value) {
    Input& slot = inputs.at(static_cast<size_t>(type));
    // A disabled slot keeps both its old value and its Valid flag.
    if (!slot.Enabled)
        return;
    slot.Value = std::move(value);
    slot.Valid = true;
}

bool GameInput::FindWaypointPosition(const engine::Vector2& screenPos, engine::Vector3& point) {
    using CollisionSystem::CameraCollision;
    using CollisionSystem::ViewCollision;
    // Set before the early returns, so the caller gets a defined point even on failure.
    point = engine::Vector3::zero();
    const engine::Ref<engine::render::Camera> camera = CameraManager::Instance().SceneCamera;
    if (!camera)
        return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0.0f));
    const auto hits = engine::physics::Physics::RaycastAll(ray);
    if (hits.empty())
        return false;
    const engine::Ref<CameraCollision> collision = CameraCollision::Instance();
    for (const auto& hit : hits) {
        if (!hit.collider)
            continue;
        const ViewCollision::CollisionClass kind =
            collision ? collision->GetCollisionClass(*hit.collider)
                      : ViewCollision::GetCollisionClass(*hit.collider, "", "");
        // The first match in list order wins, so the result is the nearest one only while
        // RaycastAll lists hits from near to far.
        if (kind == ViewCollision::CollisionClass::Collision) {
            point = hit.point;
            break;
        }
    }
    return true;
}

}  // namespace Game::Character::Input
