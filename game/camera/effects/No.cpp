/*
 * Adds the given degrees to the camera's local y angle, leaving its x and z angles as read.
 */
#include "game/camera/effects/No.h"

#include "engine/core/Quaternion.h"

namespace Game::Character::CameraEffects {

void No::Turn(engine::Transform& camera, float degrees) const {
    engine::Vector3 euler = camera.localRotation().eulerAngles();
    euler.y += degrees;
    camera.SetLocalRotation(engine::Quaternion::Euler(euler));
}

}  // namespace Game::Character::CameraEffects
