#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/combos/BaseComboEffect.h"

// More damage for the special weapon: a share of its damage per stack.
class DamageBurstCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(DamageBurstCombo)

public:
    DamageBurstCombo() = default;
    DamageBurstCombo(const DamageBurstCombo&) = default;

    float DamagePercentPerStack = 10.0f;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    void SetDamage(float damage) const;

    engine::Ref<Game::Weapons::Weapon> linkedWeapon;
    // Taken when the first stack is applied, so that what changed the weapon while the buff was idle stays.
    float originalDamage = 0.0f;
};
