/*
 * Looks up the emitter once in Awake and mirrors enabling and disabling into its emit flag;
 * without an emitter it does nothing.
 */
#include "game/weapons/particles/EmitOnEnable.h"

#include "engine/core/GameObject.h"

namespace Game::Particles {

void EmitOnEnable::Awake() {
    emitter = gameObject().GetComponent<engine::render::ParticleEmitter>();
}

void EmitOnEnable::OnEnable() {
    SetEmitting(true);
}

void EmitOnEnable::OnDisable() {
    SetEmitting(false);
}

void EmitOnEnable::SetEmitting(bool value) {
    if (emitter)
        emitter->emit = value;
}

}  // namespace Game::Particles
