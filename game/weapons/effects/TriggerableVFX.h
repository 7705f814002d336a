#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

// Particle systems played on demand; the kinds wire StartVFX and StopVFX to what triggers them.
class TriggerableVFX : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerableVFX)

public:
    TriggerableVFX() = default;
    TriggerableVFX(const TriggerableVFX&) = default;

    bool ShowDebug = false;
    std::vector<engine::Ref<engine::render::ParticleSystem>> ParticleSystems;

    void Start() override;
    void OnDestroy() override;
    virtual void SetTriggerEvent() {}
    virtual void UnsetTriggerEvent() {}

    void StartVFX();
    void StopVFX();
};
