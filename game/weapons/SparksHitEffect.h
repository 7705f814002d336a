#pragma once

#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/weapons/BaseHitEffect.h"

namespace Game::Character::Extras {

// Sparks where a hard body (a vehicle, a robot) is hit.
class SparksHitEffect : public BaseHitEffect {
    ENGINE_COMPONENT(SparksHitEffect)

public:
    // The latest effect created; null when the scene has none.
    static SparksHitEffect* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos) override;

private:
    static void ResetStatics();

    static engine::Ref<SparksHitEffect> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Extras
