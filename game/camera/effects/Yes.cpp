#include "game/camera/effects/Yes.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::CameraEffects {

void Yes::OnPlay() {
    diff = 0.0f;
    origPos = sceneCamera->transform().position();
}

void Yes::OnUpdate() {
    engine::Transform& camera = sceneCamera->transform();
    size = Faded(Angle);
    currPos = fadeState == FadeState::FadeOut
                  ? Utils::Interpolation::LerpS2(origPos, camera.position(), fadeOutNormalized)
                  : origPos;
    const float a = std::sin(timeout * Speed) * size;
    camera.SetPosition(currPos);
    engine::Vector3 euler = camera.rotation().eulerAngles();
    euler.x += a - diff;
    camera.SetRotation(engine::Quaternion::Euler(euler));
    diff = a;
}

}  // namespace Game::Character::CameraEffects
