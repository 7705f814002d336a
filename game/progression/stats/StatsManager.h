#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/StaticReset.h"
#include "game/progression/stats/CharacterStat.h"
#include "game/progression/stats/StatsList.h"
#include "game/progression/stats/StatsMas.h"

namespace Game::Character::Stats {

// A player body's upgradable stats: the rows of the stat table with the upgrade level of each, and the
// stamina they set. Each body (each form of the player) holds one; the first one initialised is Instance.
class StatsManager {
public:
    StatsManager() = default;
    // The rows and settings; a copy is never Instance until it is initialised.
    StatsManager(const StatsManager& other);
    StatsManager& operator=(const StatsManager& other);
    ~StatsManager();

    // The first manager initialised; null before that and once its body is gone.
    static StatsManager* Instance();

    // The stored upgrade level of a stat (0 when none is stored, which is then stored).
    static int32_t GetStat(StatsList stat);
    // Stores the upgrade level and initialises Instance again, which refills stamina.
    static void SaveStat(StatsList stat, int32_t value);

    // Becomes Instance when none is set, reloads the upgrade levels and applies the stamina stat.
    void Init();
    // The value of the last row of the stat at its upgrade level; 0 when no row has the stat.
    float GetPlayerStat(StatsList stat) const;
    void UpdateSpentPoints();
    // Refills stamina to the Stamina stat, regenerating fully in TimeForFullStaminaRegeneration seconds.
    void UpdateStats();

    // Seconds.
    int32_t TimeForFullStaminaRegeneration = 60;
    CharacterStat stamina{"Stamina", 100.0f, 0.0f, 100.0f};
    std::vector<StatsMas> upgradeValues;

private:
    static void ResetStatics();

    static StatsManager* s_instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Stats
