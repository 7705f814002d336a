#pragma once

#include "game/weapons/combos/BaseBuff.h"
#include "game/weapons/combos/ComboManager.h"

// A buff that a special weapon's combo starts, given the combo's record.
class ComboManager::BaseComboEffect : public BaseBuff {
    ENGINE_COMPONENT(BaseComboEffect)

public:
    BaseComboEffect() = default;
    BaseComboEffect(const BaseComboEffect&) = default;

    // The combo's multiplier sets the stack count.
    bool MultAsStackCount = false;
    // Starting it ends the controller's other buffs and blocks the controller for EffectDuration.
    bool IsFinisher = false;

    using BaseBuff::StartEffect;
    using BaseBuff::StopEffect;
    void AddStackEffect() override {}
    void ClearStacksEffects() override {}
    virtual void StartEffect(const ComboManager::ComboInfo& comboInfo);
    virtual void StopEffect(const ComboManager::ComboInfo& comboInfo);
};
