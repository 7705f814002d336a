#include "game/camera/modes/CollidingCameraMode.h"

#include <memory>
#include <string_view>

#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/CollisionConfig.h"

namespace Game::Character::Modes {

namespace {

// The collision configuration's built-in value; read once, since building the table allocates.
float DefaultCollisionValue(std::string_view key) {
    const Config::Config::ParamMap preset = Config::CollisionConfig::Preset();
    const auto* param = preset.Find(key);
    const auto* range = param ? dynamic_cast<const Config::Config::RangeParam*>(param->get()) : nullptr;
    return range ? range->value : 0.0f;
}

}  // namespace

// Without a collision in the scene (a bare camera rig), nothing stands in the camera's way and the speeds are
// the collision configuration's built-in ones.
void CollidingCameraMode::ProcessCollision(const engine::Vector3& cameraTarget, const engine::Vector3& targetHead,
                                           const engine::Vector3& dir, float distance, float& collisionTarget,
                                           float& collisionDistance) const {
    if (collision) {
        collision->ProcessCollision(cameraTarget, targetHead, dir, distance, collisionTarget, collisionDistance);
        return;
    }
    collisionTarget = 1.0f;
    collisionDistance = distance;
}

float CollidingCameraMode::GetClipSpeed() const {
    static const float fallback = DefaultCollisionValue("ClipSpeed");
    return collision ? collision->GetClipSpeed() : fallback;
}

float CollidingCameraMode::GetReturnSpeed() const {
    static const float fallback = DefaultCollisionValue("ReturnSpeed");
    return collision ? collision->GetReturnSpeed() : fallback;
}

float CollidingCameraMode::GetTargetClipSpeed() const {
    static const float fallback = DefaultCollisionValue("TargetClipSpeed");
    return collision ? collision->GetTargetClipSpeed() : fallback;
}

float CollidingCameraMode::GetReturnTargetSpeed() const {
    static const float fallback = DefaultCollisionValue("ReturnTargetSpeed");
    return collision ? collision->GetReturnTargetSpeed() : fallback;
}

}  // namespace Game::Character::Modes
