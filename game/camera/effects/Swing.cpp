/*
 * Pins the camera to its starting place and turns it by a sine of the running time.
 */
#include "game/camera/effects/Swing.h"

#include <cmath>

#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::CameraEffects {

void Swing::OnPlay() {
    diff = 0.0f;
    origPos = sceneCamera->transform().position();
}

void Swing::OnUpdate() {
    engine::Transform& camera = sceneCamera->transform();
    size = Faded(Angle);
    currPos = fadeState == FadeState::FadeOut
                  ? Utils::Interpolation::LerpS2(origPos, camera.position(), fadeOutNormalized)
                  : origPos;
    const float a = std::sin(timeout * Speed) * size;
    camera.SetPosition(currPos);
    // Turn adds to the rotation, so going from 2 to 3 degrees must pass 1.
    Turn(camera, a - diff);
    diff = a;
}

}  // namespace Game::Character::CameraEffects
