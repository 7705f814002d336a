#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

namespace Game::Character::Stats {

// Turns experience into levels: each level-up gives an upgrade point and is announced.
class LevelManager : public engine::Behaviour {
    ENGINE_COMPONENT(LevelManager)

public:
    // The growth of the threshold per level.
    static constexpr float PercenOfExpForNextLevel = 0.2f;

    LevelManager() = default;
    // Designer values only: subscribers belong to the manager they subscribed to.
    LevelManager(const LevelManager& other)
        : Behaviour(other),
          ExpForNextLevel(other.ExpForNextLevel),
          expForFirstLevel(other.expForFirstLevel) {}

    // Throws "LevelManager is not initialized" when none is registered.
    static LevelManager& Instance();

    // `exp` grown `lvl` times by PercenOfExpForNextLevel, each step truncated.
    static int32_t CalculateExpForLvl(int32_t lvl, int32_t exp);

    // Performs every level-up the gain causes; the VIP bonus applies to the gain, not to the surplus
    // carried over a level-up.
    void AddExperience(int32_t exp, bool useVIPmult);
    void LevelUp();

    void Awake() override;
    void OnDestroy() override;

    // The experience needed to leave the current level.
    int32_t ExpForNextLevel = 0;
    engine::Event<void()> OnLevelUpAction;
    int32_t expForFirstLevel = 1000;

private:
    static void ResetStatics();

    static engine::Ref<LevelManager> s_instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Stats
