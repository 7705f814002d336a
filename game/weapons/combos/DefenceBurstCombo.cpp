/*
 * Raises the player body's defence from a saved copy, so each new stack count replaces the earlier
 * bonus instead of adding to it.
 */
#include "game/weapons/combos/DefenceBurstCombo.h"

#include <algorithm>

#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"

void DefenceBurstCombo::Start() {
    BaseComboEffect::Start();
    player = Game::Character::PlayerInteractionsManager::CurrentPlayer();
}

void DefenceBurstCombo::AddStackEffect() {
    if (!player)
        return;
    if (!stacksApplied)
        originalDefence = player->Defence;
    ::Defence raised = originalDefence + DefencePerStack * static_cast<float>(currStacks);
    // The limits are the body's own: a defence above 1 would turn hits into healing.
    raised.MinLimit = originalDefence.MinLimit;
    // Both limits must be back before the clamp that uses them: 0.2 plus three stacks of 0.3 makes
    // 1.1, which a MaxLimit of 1 cuts to 1.
    raised.MaxLimit = originalDefence.MaxLimit;
    for (auto& primitive : raised.defencePrimitives)
        primitive.DefenceMultiplier = std::clamp(primitive.DefenceMultiplier, raised.MinLimit, raised.MaxLimit);
    player->Defence = raised;
}

void DefenceBurstCombo::ClearStacksEffects() {
    if (player)
        player->Defence = originalDefence;
}
