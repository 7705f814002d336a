#include "game/weapons/ambient/RotateParticle.h"

#include "engine/core/Vector3.h"

void RotateParticle::Update() {
    if (!Target)
        return;
    const engine::Vector3 target = Target->position();
    transform().LookAt(target);
    const float distance = engine::Vector3::Distance(transform().position(), target);
    for (const engine::Ref<engine::render::ParticleSystem>& particles : Particles) {
        // A system whose particles stand still would need to live for ever to arrive: it keeps its own.
        if (particles && particles->startSpeed > 0.0f)
            particles->startLifetime = distance / particles->startSpeed;
    }
}
