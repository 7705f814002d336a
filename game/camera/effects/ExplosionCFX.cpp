/*
 * Shakes the view and adds a spring-driven push along a line fixed when the effect starts. The
 * position offset is not undone here; EffectManager does that.
 */
#include "game/camera/effects/ExplosionCFX.h"

#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

void ExplosionCFX::Init() {
    CameraEffect::Init();
    posSpring = Spring();
}

void ExplosionCFX::OnPlay() {
    posSpring.Setup(Mass, Distance, Strength, Damping);
    const engine::Transform& camera = sceneCamera->transform();
    // Computed once per run, so later camera movement does not change the direction of the push.
    v0 = position ? (*position - camera.position()).normalized() : camera.forward();
    diff = engine::Vector3::zero();
}

void ExplosionCFX::OnUpdate() {
    size = Faded(Size);
    diff = ShakeRotation(size, Speed, diff);
    const float d = posSpring.Calculate(engine::Time::deltaTime());
    engine::Transform& camera = sceneCamera->transform();
    camera.SetPosition(camera.position() + v0 * d * Faded(1.0f));
}

}  // namespace Game::Character::CameraEffects
