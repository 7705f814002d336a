#include "game/camera/modes/CollidingCameraMode.h"

#include <memory>
#include <string_view>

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

// Until a collision singleton is in the scene, nothing stands in the camera's way and the speeds are the
// collision configuration's built-in ones.
void CollidingCameraMode::ProcessCollision(const engine::Vector3&, const engine::Vector3&,
                                           const engine::Vector3&, float distance, float& collisionTarget,
                                           float& collisionDistance) const {
    collisionTarget = 1.0f;
    collisionDistance = distance;
}

float CollidingCameraMode::GetClipSpeed() const {
    static const float value = DefaultCollisionValue("ClipSpeed");
    return value;
}

float CollidingCameraMode::GetReturnSpeed() const {
    static const float value = DefaultCollisionValue("ReturnSpeed");
    return value;
}

float CollidingCameraMode::GetTargetClipSpeed() const {
    static const float value = DefaultCollisionValue("TargetClipSpeed");
    return value;
}

float CollidingCameraMode::GetReturnTargetSpeed() const {
    static const float value = DefaultCollisionValue("ReturnTargetSpeed");
    return value;
}

}  // namespace Game::Character::Modes
