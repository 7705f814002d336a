/*
 * Adds the swing's degrees to the Euler x angle and rebuilds the rotation, keeping y and z.
 */
#include "game/camera/effects/Yes.h"

#include "engine/core/Quaternion.h"

namespace Game::Character::CameraEffects {

void Yes::Turn(engine::Transform& camera, float degrees) const {
    engine::Vector3 euler = camera.rotation().eulerAngles();
    euler.x += degrees;
    camera.SetRotation(engine::Quaternion::Euler(euler));
}

}  // namespace Game::Character::CameraEffects
