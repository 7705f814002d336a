#pragma once

#include "engine/core/Ref.h"
#include "game/character/damage/Defence.h"
#include "game/weapons/combos/BaseComboEffect.h"

class HitEntity;

// More defence for the player body: DefencePerStack per stack, within the body's own limits.
class DefenceBurstCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(DefenceBurstCombo)

public:
    DefenceBurstCombo() = default;
    DefenceBurstCombo(const DefenceBurstCombo&) = default;

    ::Defence DefencePerStack;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    engine::Ref<HitEntity> player;
    ::Defence originalDefence;
};
