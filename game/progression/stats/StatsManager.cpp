/*
 * Loads the upgrade levels from the save store into the rows and derives the stamina from them.
 * Init reads the levels before it applies them, because GetPlayerStat depends on SpentPoints. The
 * levels are stored by stat name and so are common to all managers, but SaveStat refreshes only
 * the registered one; another manager keeps its loaded levels until its own update runs.
 */
#include "game/progression/stats/StatsManager.h"

#include <algorithm>
#include <string>

#include "game/core/save/BaseProfile.h"

namespace Game::Character::Stats {

StatsManager* StatsManager::s_instance = nullptr;
const engine::StaticResetRegistrar StatsManager::s_reset{&StatsManager::ResetStatics};

void StatsManager::ResetStatics() {
    s_instance = nullptr;
}

StatsManager::StatsManager(const StatsManager& other)
    : TimeForFullStaminaRegeneration(other.TimeForFullStaminaRegeneration),
      stamina(other.stamina),
      upgradeValues(other.upgradeValues) {}

StatsManager& StatsManager::operator=(const StatsManager& other) {
    TimeForFullStaminaRegeneration = other.TimeForFullStaminaRegeneration;
    stamina = other.stamina;
    upgradeValues = other.upgradeValues;
    return *this;
}

StatsManager::~StatsManager() {
    if (s_instance == this)
        s_instance = nullptr;
}

StatsManager* StatsManager::Instance() {
    return s_instance;
}

int32_t StatsManager::GetStat(StatsList stat) {
    return BaseProfile::ResolveValue<int32_t>(std::string(NameOf(stat)), 0);
}

void StatsManager::SaveStat(StatsList stat, int32_t value) {
    BaseProfile::StoreValue(value, std::string(NameOf(stat)));
    if (s_instance)
        s_instance->Init();
}

void StatsManager::Init() {
    if (!s_instance)
        s_instance = this;
    UpdateSpentPoints();
    UpdateStats();
}

float StatsManager::GetPlayerStat(StatsList stat) const {
    float value = 0.0f;
    for (const StatsMas& row : upgradeValues) {
        if (row.stat == stat)
            value = row.ActualValue();
    }
    return value;
}

// With six values a stored 9 becomes 5 and a stored -2 becomes 0. The inner max keeps the upper
// bound of an empty row at 0, since std::clamp requires bounds in order.
void StatsManager::UpdateSpentPoints() {
    // A stored level outside the row (a hand-edited or damaged save) reads as the nearest one it has.
    for (StatsMas& row : upgradeValues)
        row.SpentPoints = std::clamp(GetStat(row.stat), 0, std::max(static_cast<int32_t>(row.values.size()) - 1, 0));
}

void StatsManager::UpdateStats() {
    const float s = GetPlayerStat(StatsList::Stamina);
    stamina.Setup(s, s);
    // A stat of 120 with the default 60 seconds gives 2 per second.
    stamina.RegenPerSecond = s / static_cast<float>(TimeForFullStaminaRegeneration);
}

}  // namespace Game::Character::Stats
