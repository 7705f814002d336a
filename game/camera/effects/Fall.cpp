/*
 * Lowers the camera by a spring's displacement, capped by the impact speed and scaled by the
 * fades. OnPlay reloads the spring and the count of frames that add force.
 */
#include "game/camera/effects/Fall.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

void Fall::Init() {
    CameraEffect::Init();
    spring = Spring();
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
    spring.Setup(Mass, Distance, Strength, Damping);
    frameCounter = static_cast<float>(ForceFrames);
}

void Fall::OnUpdate() {
    if (frameCounter > 0.0f) {
        spring.AddForce(Force);
        frameCounter -= 1.0f;
    }
    const float d = spring.Calculate(engine::Time::deltaTime());
    // An impact of 5 allows 1 m; from 10 upwards the cap stays at 2 m.
    DistanceMax = 2.0f * engine::Mathf::Clamp01(ImpactVelocity / 10.0f);
    engine::Transform& camera = sceneCamera->transform();
    camera.SetPosition(camera.position() -
                       engine::Vector3::up() * engine::Mathf::Min(d, DistanceMax) * Faded(1.0f));
}

}  // namespace Game::Character::CameraEffects
