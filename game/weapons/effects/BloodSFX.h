#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"

namespace Game::Character::Extras {

// A stand-alone blood effect that behaves as BloodHitEffect does: a pooled blood object when the designers
// gave templates, else a burst of the emitters, at the hit point.
class BloodSFX : public engine::Behaviour {
    ENGINE_COMPONENT(BloodSFX)

public:
    // Seconds of game time a pooled blood object stays.
    static constexpr float DestructPrefabTime = 5.0f;

    // The latest effect created; null when the scene has none.
    static BloodSFX* Instance();

    std::vector<engine::Ref<engine::GameObject>> BloodSFXPrefabs;
    std::vector<engine::Ref<engine::render::ParticleEmitter>> emmiters;

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos);

private:
    static void ResetStatics();

    static engine::Ref<BloodSFX> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Extras
