#include "game/camera/effects/FireKick.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::CameraEffects {

using Utils::Interpolation;

void FireKick::OnPlay() {
    diff = 0.0f;
    KickTime = engine::Mathf::Clamp(KickTime, 0.0f, Length);
}

float FireKick::KickAt(float t) const {
    if (t < KickTime)
        return Interpolation::LerpS2(0.0f, KickAngle, t / KickTime);
    // A kick as long as the whole effect has no time left to return: it ends at rest.
    const float returnTime = Length - KickTime;
    const float y = returnTime > 0.0f ? (t - KickTime) / returnTime : 1.0f;
    return Interpolation::LerpS(KickAngle, 0.0f, y);
}

void FireKick::OnUpdate() {
    const float k = KickAt(timeout);
    engine::Transform& camera = sceneCamera->transform();
    engine::Vector3 euler = camera.rotation().eulerAngles();
    euler.x = euler.x - diff - k;
    camera.SetRotation(engine::Quaternion::Euler(euler));
    diff = -k;
}

}  // namespace Game::Character::CameraEffects
