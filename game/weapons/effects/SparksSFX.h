#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"

namespace Game::Character::Extras {

// A stand-alone sparks effect that behaves as SparksHitEffect does: a burst of its emitters at the point.
class SparksSFX : public engine::Behaviour {
    ENGINE_COMPONENT(SparksSFX)

public:
    // The latest effect created; null when the scene has none.
    static SparksSFX* Instance();

    std::vector<engine::Ref<engine::render::ParticleEmitter>> emmiters;

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos);

private:
    static void ResetStatics();

    static engine::Ref<SparksSFX> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Extras
