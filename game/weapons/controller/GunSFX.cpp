/*
 * Moves its own object to the shot and then bursts the emitters found among its children when it
 * woke.
 */
#include "game/weapons/controller/GunSFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Weapons {

void GunSFX::Awake() {
    emmiters = GetComponentsInChildren<engine::render::ParticleEmitter>(true);
}

void GunSFX::Emit(const engine::Vector3& position, const engine::Vector3& direction) {
    transform().SetPosition(position);
    // A zero vector gives no heading, so the last one stays.
    if (direction.sqrMagnitude() > 0.0f)
        transform().SetForward(direction);
    for (const auto& emitter : emmiters) {
        if (emitter)
            emitter->Emit();
    }
}

}  // namespace Game::Weapons
