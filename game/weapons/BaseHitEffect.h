#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"

// A scene singleton that shows a kind of hit: it moves itself to the point of impact and emits there.
class BaseHitEffect : public engine::Behaviour {
public:
    // Every emitter on the effect's object and its children.
    std::vector<engine::Ref<engine::render::ParticleEmitter>> emmiters;

    // Takes the emitters and registers the effect as its class's instance.
    void Awake() override = 0;
    virtual void Emit(const engine::Vector3& pos) = 0;

protected:
    void FindEmitters();
    void EmitAll();
};
