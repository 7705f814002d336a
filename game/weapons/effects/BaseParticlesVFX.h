/*
 * Declares a timed effect over a list of particle systems. Derived kinds extend ActivateFX and
 * DeactivateFX, which StartEffect and StopEffect call after setting the timing state.
 */
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/effects/BaseFX.h"

// Plays its particle systems while it runs.
class BaseParticlesVFX : public BaseFX {
    ENGINE_COMPONENT(BaseParticlesVFX)

public:
    BaseParticlesVFX() = default;
    BaseParticlesVFX(const BaseParticlesVFX&) = default;

    bool DebugLog_BaseParticlesVFX = false;
    std::vector<engine::Ref<engine::render::ParticleSystem>> ParticleEffects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};
