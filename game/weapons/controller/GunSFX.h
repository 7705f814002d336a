#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"

namespace Game::Weapons {

// The muzzle particles of one kind of shot.
class GunSFX : public engine::Behaviour {
    ENGINE_COMPONENT(GunSFX)

public:
    std::vector<engine::Ref<engine::render::ParticleEmitter>> emmiters;

    void Awake() override;
    // Moves to the point, faces along the direction and makes every emitter burst once.
    void Emit(const engine::Vector3& position, const engine::Vector3& direction);
};

}  // namespace Game::Weapons
