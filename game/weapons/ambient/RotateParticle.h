#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

// A beam of particles stretched toward a target: the object faces the target each frame and each of its
// particle systems lives just long enough for its particles to reach it. Without a target it holds still.
class RotateParticle : public engine::Behaviour {
    ENGINE_COMPONENT(RotateParticle)

public:
    std::vector<engine::Ref<engine::render::ParticleSystem>> Particles;
    engine::Ref<engine::Transform> Target;

    void Update() override;
};
