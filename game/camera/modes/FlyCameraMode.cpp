#include "game/camera/modes/FlyCameraMode.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/FlyConfig.h"

namespace Game::GlobalComponent {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

engine::Ref<Character::Config::Config> FlyCameraMode::TakeConfig() {
    const engine::Ref<Character::Config::Config> fly = GetComponent<Character::Config::FlyConfig>();
    if (fly)
        fly->LoadDefault();
    return fly;
}

void FlyCameraMode::FixedStepUpdate() {
    if (!Target || !config || !SceneCamera)
        return;
    targetFilter.AddSample(Target->position());
    UpdateCollision();
    const Vector2 deadZone = config->GetVector2("DeadZone");
    if (deadZone != Vector2::zero())
        UpdateDeadZone(deadZone);
    else
        targetPos = Vector3::SmoothDamp(targetPos, targetFilter.value, springVelocity,
                                        config->GetFloat("Spring"), Mathf::Infinity, engine::Time::deltaTime());
    MeasureFollowedVelocity();
}

// Over the last physics step: the body moves only in those steps, and a frame without one (one in six at
// 60 frames a second) would read a standing body and drop the auto-turn's speed.
void FlyCameraMode::MeasureFollowedVelocity() {
    const bool raw = config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone") == Vector2::zero();
    const Vector3 followed = raw ? Target->position() : targetPos;
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) {
        targetVelocity = (followed - lastSampledPos) / dt;
        velocityFilter.AddSample(targetVelocity);
    }
    lastSampledPos = followed;
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!Target || !config)
        return;
    if (config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone") == Vector2::zero())
        targetPos = Target->position();
    UpdateTargetDummy();
}

float FlyCameraMode::DefaultPitch() const {
    const Vector3 velocity = velocityFilter.value;
    if (velocity == Vector3::zero())
        return 0.0f;
    // The Euler pitch reads positive looking down, in [0, 360).
    const float pitchDown = engine::Quaternion::LookRotation(velocity).eulerAngles().x;
    return -pitchDown * Mathf::Deg2Rad;
}

void FlyCameraMode::UpdateDir() {
    VehicleCameraMode::UpdateDir();
    lastTargetPos = targetPos;
}

}  // namespace Game::GlobalComponent
