#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"

namespace Game::Particles {

// Each time its object is switched on, the emitter streams at its full rate for a while, then thins out
// to nothing and stops: smoke that dies away.
class FadeOutParticles : public engine::Behaviour {
    ENGINE_COMPONENT(FadeOutParticles)

public:
    // Seconds at the full rate.
    float DelayBeforeFade = 1.0f;
    // The share of the rate the fade starts from; it falls by one a second.
    float StartedFadeProgress = 1.0f;

    engine::Ref<engine::render::ParticleEmitter> emitter;
    // The emitter's rates as it was made.
    float minEmission = 0.0f;
    float maxEmission = 0.0f;
    float delayTimer = 0.0f;
    float fadeOutProgress = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Particles
