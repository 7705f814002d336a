#pragma once

#include "game/weapons/combos/BaseComboEffect.h"

// A burst of experience with each combo kill: a share of the last victim's kill experience per kill of the
// combo, up to a cap. It acts at once and never runs, stacks or times out.
class ExperienceBurstCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(ExperienceBurstCombo)

public:
    ExperienceBurstCombo() = default;
    ExperienceBurstCombo(const ExperienceBurstCombo&) = default;

    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1.0f;

    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void Start() override {}
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect() override {}
};
