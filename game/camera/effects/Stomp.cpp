/*
 * Samples a spring each update and shifts the camera by its displacement, scaled by the fade.
 */
#include "game/camera/effects/Stomp.h"

#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

void Stomp::Init() {
    CameraEffect::Init();
    spring = Spring();
}

void Stomp::OnPlay() {
    // Setup also zeroes the velocity, so a replay starts at rest.
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Stomp::OnUpdate() {
    const float d = spring.Calculate(engine::Time::deltaTime());
    engine::Transform& camera = sceneCamera->transform();
    camera.SetPosition(camera.position() + engine::Vector3::up() * d * Faded(1.0f));
}

}  // namespace Game::Character::CameraEffects
