/*
 * Passes a combo's record into the plain buff start and stop; the record matters just for the
 * optional stack count.
 */
#include "game/weapons/combos/BaseComboEffect.h"

void ComboManager::BaseComboEffect::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    // Set before the base start, so that the buff begins with the combo's count.
    if (MultAsStackCount)
        currStacks = comboInfo.ComboMultiplier;
    BaseBuff::StartEffect();
}

void ComboManager::BaseComboEffect::StopEffect(const ComboManager::ComboInfo& /*comboInfo*/) {
    BaseBuff::StopEffect();
}
