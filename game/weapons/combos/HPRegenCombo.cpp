/*
 * Heals the player straight from the combo's record, without calling the base start; the body is
 * the one found in Start.
 */
#include "game/weapons/combos/HPRegenCombo.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"

void HPRegenCombo::Start() {
    player = Game::Character::PlayerInteractionsManager::CurrentPlayer();
}

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    if (!player)
        return;
    // With the defaults a combo of 3 heals 15 of a maximum of 100, and from 10 kills on the share
    // stays at 0.5.
    const float share = std::min(PerKillHPRegen * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalHPRegen);
    const float amount = share * player->Health.Max;
    // Written as it stands: a burst may lift health above its maximum.
    player->Health.Current += amount;
    if (DebugLog)
        engine::Log::Debug("HPRegenCombo: +" + std::to_string(amount));
}
