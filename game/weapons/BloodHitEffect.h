#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/weapons/BaseHitEffect.h"

namespace Game::Character::Extras {

// Blood where a body is hit: a pooled blood object when the designers gave templates, else a burst of the
// emitters.
class BloodHitEffect : public BaseHitEffect {
    ENGINE_COMPONENT(BloodHitEffect)

public:
    // Seconds of game time a pooled blood object stays.
    static constexpr float DestructPrefabTime = 5.0f;

    // The latest effect created; null when the scene has none.
    static BloodHitEffect* Instance();

    std::vector<engine::Ref<engine::GameObject>> BloodSFXPrefabs;

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos) override;

private:
    static void ResetStatics();

    static engine::Ref<BloodHitEffect> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Extras
