/*
 * Pays out experience straight from the combo's record; the base start is not called, so no buff
 * begins.
 */
#include "game/weapons/combos/ExperienceBurstCombo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/scenes/GameManager.h"
#include "game/progression/stats/LevelManager.h"

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    if (!comboInfo.LastVictim)
        return;
    // With the default values the cap is reached at 20 kills.
    const float share =
        std::min(PerKillExpMult * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalExpMult);
    // The fraction is dropped: a combo of 3 at 0.05 on a victim worth 10 gives 1.5, paid as 1.
    const auto amount = static_cast<int32_t>(share * comboInfo.LastVictim->ExperienceForAKill);
    Game::Character::Stats::LevelManager::Instance().AddExperience(amount, false);
    if (DebugLog && Game::Managers::GameManager::ShowDebugs)
        engine::Log::Debug("ExperienceBurstCombo: +" + std::to_string(amount));
}
