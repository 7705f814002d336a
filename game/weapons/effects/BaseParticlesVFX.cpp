/*
 * Plays a list of particle systems at start and stops them in StopEffect, which BaseFX also calls
 * when the time runs out.
 */
#include "game/weapons/effects/BaseParticlesVFX.h"

void BaseParticlesVFX::StartEffect() {
    StartTiming();
    ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
    timeToStop = 0.0f;
    effectIsActive = false;
    DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
    for (const auto& system : ParticleEffects) {
        if (system)
            system->Play();
    }
}

void BaseParticlesVFX::DeactivateFX() {
    for (const auto& system : ParticleEffects) {
        if (system)
            system->Stop();
    }
}
