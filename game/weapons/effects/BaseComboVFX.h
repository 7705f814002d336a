#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/effects/BaseParticlesVFX.h"

// The particles of a combo buff, with one-shot systems that give a single particle at each start.
class BaseComboVFX : public BaseParticlesVFX {
    ENGINE_COMPONENT(BaseComboVFX)

public:
    BaseComboVFX() = default;
    BaseComboVFX(const BaseComboVFX&) = default;

    bool DebugLog_BaseComboVFX = false;
    std::vector<engine::Ref<engine::render::ParticleSystem>> OneshotParticles;

    void ActivateFX() override;
};
