/*
 * Gathers the emitters under the effect's object, then fires those that still exist on request.
 */
#include "game/weapons/BaseHitEffect.h"

#include "engine/core/GameObject.h"

void BaseHitEffect::FindEmitters() {
    emmiters = gameObject().GetComponentsInChildren<engine::render::ParticleEmitter>();
}

void BaseHitEffect::EmitAll() {
    for (const auto& emitter : emmiters) {
        if (emitter)
            emitter->Emit();
    }
}
