#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"

namespace Game::Particles {

// The object's emitter streams exactly while the object is switched on.
class EmitOnEnable : public engine::Behaviour {
    ENGINE_COMPONENT(EmitOnEnable)

public:
    engine::Ref<engine::render::ParticleEmitter> emitter;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetEmitting(bool value);
};

}  // namespace Game::Particles
