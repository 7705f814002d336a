/*
 * Orbits the camera around the target at a fixed downward angle. Each PostUpdate reads yaw from
 * the camera, advances it, eases targetDistance towards the free distance, and finally writes
 * direction and position. Collision therefore works with the look-at point and direction of the
 * previous pose.
 */
#include "game/camera/modes/DeadCameraMode.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/Config.h"
#include "game/camera/config/DeadConfig.h"
#include "game/camera/utilities/Interpolation.h"
#include "game/camera/utilities/Math.h"

namespace Game::Character::Modes {

using engine::Mathf;
using engine::Vector3;
using Utils::Math;

void DeadCameraMode::Init() {
    CameraMode::Init();
    if (SceneCamera)
        SceneCamera->transform().LookAt(cameraTarget);
    // Without this component PostUpdate does nothing and the camera stays put.
    config = GetComponent<Config::DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    if (SceneCamera)
        targetDistance = Vector3::Distance(SceneCamera->transform().position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    if (!SceneCamera || !config)
        return;
    UpdateFOV();
    RotateCamera();
    if (config->GetBool("Collision"))
        UpdateCollision();
    UpdateDir();
}

void DeadCameraMode::UpdateFOV() {
    SceneCamera->fieldOfView = config->GetFloat("FOV");
}

void DeadCameraMode::RotateCamera() {
    // Each frame starts from the camera's present direction, so the orbit picks up a blended view too.
    Math::ToSpherical(SceneCamera->transform().forward(), rotX, rotY);
    // The speed counts in radians per second: 0.5 over a 0.02 s frame turns the view by 0.01.
    angle = config->GetFloat("RotationSpeed") * engine::Time::deltaTime();
    rotX += angle;
    // The configured angle is degrees looking down, so 30 becomes a pitch of about -0.524.
    rotY = -config->GetFloat("Angle") * Mathf::Deg2Rad;
}

void DeadCameraMode::UpdateCollision() {
    float lookAtFraction = 1.0f;
    float freeDistance = 0.0f;
    ProcessCollision(cameraTarget, GetTargetHeadPos(), SceneCamera->transform().forward(),
                     config->GetFloat("Distance"), lookAtFraction, freeDistance);
    // Outward moves use the return speed, inward ones the clip speed. From 5 towards a free 3, a
    // factor of 0.5 gives 4. The look-at fraction is not used here.
    const float speed = targetDistance <= freeDistance ? GetReturnSpeed() : GetClipSpeed();
    targetDistance = Utils::Interpolation::Lerp(targetDistance, freeDistance, speed);
}

Vector3 DeadCameraMode::GetOffsetPos() const {
    const Vector3 offset = config->GetVector3("TargetOffset");
    const engine::Transform& camera = SceneCamera->transform();
    return Math::VectorXZ(camera.forward()) * offset.z + Math::VectorXZ(camera.right()) * offset.x +
           Vector3::up() * offset.y;
}

void DeadCameraMode::UpdateDir() {
    engine::Transform& camera = SceneCamera->transform();
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    // The new direction must be set first: both GetOffsetPos and the final position read the
    // camera's axes.
    camera.SetForward(forward);
    if (Target)
        cameraTarget = Target->position() + GetOffsetPos();
    camera.SetPosition(cameraTarget - camera.forward() * targetDistance);
}

}  // namespace Game::Character::Modes
