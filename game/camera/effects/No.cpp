#include "game/camera/effects/No.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::CameraEffects {

void No::OnPlay() {
    diff = 0.0f;
    origPos = sceneCamera->transform().position();
}

void No::OnUpdate() {
    engine::Transform& camera = sceneCamera->transform();
    size = Faded(Angle);
    currPos = fadeState == FadeState::FadeOut
                  ? Utils::Interpolation::LerpS2(origPos, camera.position(), fadeOutNormalized)
                  : origPos;
    const float a = std::sin(timeout * Speed) * size;
    camera.SetPosition(currPos);
    engine::Vector3 euler = camera.localRotation().eulerAngles();
    euler.y += a - diff;
    camera.SetLocalRotation(engine::Quaternion::Euler(euler));
    diff = a;
}

}  // namespace Game::Character::CameraEffects
