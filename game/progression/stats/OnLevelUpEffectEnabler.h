#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Character {

namespace Stats {
class LevelManager;
}

// Shows an effect on every level-up while the player is on foot. The effect object hides itself again.
class OnLevelUpEffectEnabler : public engine::Behaviour {
    ENGINE_COMPONENT(OnLevelUpEffectEnabler)

public:
    OnLevelUpEffectEnabler() = default;
    OnLevelUpEffectEnabler(const OnLevelUpEffectEnabler& other) : Behaviour(other), Effect(other.Effect) {}

    engine::Ref<engine::GameObject> Effect;

    void Activate();

    void Awake() override;
    // The level manager is asked for here: the scene's Awake calls come in no fixed order.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Stats::LevelManager> levels;
    uint64_t levelUpToken = 0;
};

}  // namespace Game::Character
