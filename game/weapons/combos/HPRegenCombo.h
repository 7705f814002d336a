#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/combos/BaseComboEffect.h"

class HitEntity;

// A burst of health with each combo kill: a share of the maximum per kill of the combo, up to a cap. It
// acts at once and never runs, stacks or times out.
class HPRegenCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(HPRegenCombo)

public:
    HPRegenCombo() = default;
    HPRegenCombo(const HPRegenCombo&) = default;

    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;

    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void Start() override;
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect() override {}

private:
    engine::Ref<HitEntity> player;
};
