/*
 * Raises the linked weapon's damage with the stack count and writes the saved value back when the
 * stacks are cleared.
 */
#include "game/weapons/combos/DamageBurstCombo.h"

#include "game/weapons/combos/SpecialWeaponComboController.h"
#include "game/weapons/melee/MeleeWeapon.h"

void DamageBurstCombo::Start() {
    BaseComboEffect::Start();
    if (const auto controller = GetComponent<SpecialWeaponComboController>())
        linkedWeapon = controller->LinkedWeapon;
    // The controller may not have started yet: its weapon then is the one beside it.
    if (!linkedWeapon)
        linkedWeapon = GetComponent<Game::Weapons::Weapon>();
}

// Needs a linked weapon, which both callers check. Melee weapons take the value through their own
// setter.
void DamageBurstCombo::SetDamage(float damage) const {
    if (const auto melee = linkedWeapon.As<Game::Weapons::MeleeWeapon>())
        melee->SetDamage(damage);
    else
        linkedWeapon->Damage = damage;
}

void DamageBurstCombo::AddStackEffect() {
    if (!linkedWeapon)
        return;
    if (!stacksApplied)
        originalDamage = linkedWeapon->Damage;
    // Computed from the saved damage, so stacks do not compound: 50 damage at 10 percent and 3
    // stacks gives 65.
    const float d = originalDamage;
    SetDamage(d + DamagePercentPerStack * d * static_cast<float>(currStacks) / 100.0f);
}

void DamageBurstCombo::ClearStacksEffects() {
    if (linkedWeapon)
        SetDamage(originalDamage);
}
