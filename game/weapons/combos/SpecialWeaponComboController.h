#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/combos/BaseComboEffect.h"
#include "game/weapons/combos/ComboManager.h"

// Turns a special weapon's kill combos into buffs: it listens to the weapon combo (kills with its own
// weapon) or the overall combo, shows the combo meter, and starts the buffs of every trigger whose threshold
// the combo has reached. A finisher ends the running buffs and blocks the controller for its duration.
// The player's death and every get-in and get-out stop all its buffs (OnPlayerDie, OnPlayerEnterVehicle).
class SpecialWeaponComboController : public engine::Behaviour {
    ENGINE_COMPONENT(SpecialWeaponComboController)

public:
    struct ComboEffectTrigger {
        // The combo multiplier from which the trigger fires.
        int32_t ComboTriggerMultiplier = 0;
        std::vector<engine::Ref<ComboManager::BaseComboEffect>> ComboEffects;
    };

    SpecialWeaponComboController() = default;
    SpecialWeaponComboController(const SpecialWeaponComboController&) = default;

    bool DebugLog = false;
    // Listen to the weapon combo, and only for LinkedWeapon; false: the overall combo.
    bool WeaponDependent = true;
    // The weapon beside it when unset.
    engine::Ref<Game::Weapons::Weapon> LinkedWeapon;
    // In order.
    std::vector<ComboEffectTrigger> comboEffectTriggers;

    bool ComboAllowed() const { return comboAllowed; }
    float StopCDTime() const { return stopCDTime; }

    void Start() override;
    void Update() override;

    void OnCombo(const ComboManager::ComboInfo& comboInfo);
    // Blocks the controller for `cooldown` seconds.
    void DisallowCombo(float cooldown);
    void StopAllEffects();
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool isIn);

private:
    bool Takes(const ComboManager::ComboInfo& comboInfo) const;
    std::string MeterName(const ComboManager::ComboInfo& comboInfo) const;
    void TurnMeterOff();
    void AutoAllowCombo();

    bool comboAllowed = true;
    float stopCDTime = 0.0f;
};
