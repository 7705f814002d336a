/*
 * Drives an emitter through a hold and then a linear fade. Awake saves the original rates,
 * OnEnable restores them and restarts both timers, and Update scales the rates down until it stops
 * the emission.
 */
#include "game/weapons/particles/FadeOutParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Game::Particles {

void FadeOutParticles::Awake() {
    emitter = gameObject().GetComponent<engine::render::ParticleEmitter>();
    if (!emitter)
        return;
    // Saved once, because Update overwrites the emitter's own rates during the fade.
    minEmission = emitter->minEmission;
    maxEmission = emitter->maxEmission;
}

void FadeOutParticles::OnEnable() {
    delayTimer = DelayBeforeFade;
    fadeOutProgress = StartedFadeProgress;
    if (!emitter)
        return;
    emitter->minEmission = minEmission;
    emitter->maxEmission = maxEmission;
    emitter->emit = true;
}

void FadeOutParticles::Update() {
    if (!emitter || !emitter->emit)
        return;
    const float dt = engine::Time::deltaTime();
    if (delayTimer > 0.0f) {
        delayTimer -= dt;
        return;
    }
    // The last step of the fade may overshoot zero: a rate never goes below it.
    const float share = fadeOutProgress > 0.0f ? fadeOutProgress : 0.0f;
    // Scaled from the saved rate, so steps do not compound: a maximum of 20 at progress 0.25 gives
    // 5.
    emitter->minEmission = minEmission * share;
    emitter->maxEmission = maxEmission * share;
    if (fadeOutProgress > 0.0f)
        fadeOutProgress -= dt;
    else
        emitter->emit = false;
}

}  // namespace Game::Particles
