/*
 * Links combo events to buffs. Start subscribes to one of the manager's two combo events, and
 * OnCombo filters each record through Takes, shows the meter and starts the buffs whose threshold
 * is met. comboAllowed and stopCDTime form the block: a finisher or DisallowCombo sets both, and
 * Update lifts it once the time has come.
 */
#include "game/weapons/combos/SpecialWeaponComboController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"

using engine::Ref;
using Game::Character::CharacterController::Player;

void SpecialWeaponComboController::Start() {
    const Ref<SpecialWeaponComboController> self(this);
    if (ComboManager* combos = ComboManager::Instance()) {
        auto& event = WeaponDependent ? combos->WeaponComboEvent : combos->OverallComboEvent;
        event.Add(self, &SpecialWeaponComboController::OnCombo);
    }
    if (WeaponDependent && !LinkedWeapon)
        LinkedWeapon = GetComponent<Game::Weapons::Weapon>();
    if (WeaponDependent && !LinkedWeapon) {
        // stopCDTime stays 0 here, so AutoAllowCombo does not lift this block by itself.
        comboAllowed = false;
        if (DebugLog)
            engine::Log::Error("Не выставленно комбо-оружие! Комбо заблокированно!");
    }
    if (auto* deaths = Game::Character::CharacterController::PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(self, &SpecialWeaponComboController::OnPlayerDie);
    if (const auto body = Game::Character::PlayerInteractionsManager::CurrentPlayer().As<Player>())
        body->PlayerGetInOutVehicleEvent.Add(self, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

bool SpecialWeaponComboController::Takes(const ComboManager::ComboInfo& comboInfo) const {
    if (!comboAllowed)
        return false;
    // For a weapon-dependent controller a true result also guarantees a LinkedWeapon, which
    // MeterName relies on.
    return !WeaponDependent || (LinkedWeapon && comboInfo.WeaponNameInList == LinkedWeapon->WeaponNameInList);
}

std::string SpecialWeaponComboController::MeterName(const ComboManager::ComboInfo& comboInfo) const {
    if (!WeaponDependent)
        return std::string(NameOf(comboInfo.WeaponNameInList));
    return LinkedWeapon->Name.empty() ? std::string(NameOf(LinkedWeapon->WeaponNameInList)) : LinkedWeapon->Name;
}

void SpecialWeaponComboController::TurnMeterOff() {
    // Passing itself as requester leaves a meter shown by another listener alone.
    if (ComboManager* combos = ComboManager::Instance())
        combos->UpdateComboMeter(0, "", true, Ref<engine::Object>(this));
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& comboInfo) {
    if (!Takes(comboInfo)) {
        TurnMeterOff();
        return;
    }
    if (DebugLog)
        engine::Log::Debug(std::string("X") + std::to_string(comboInfo.ComboMultiplier) + " COMBO with " +
                           std::string(NameOf(comboInfo.WeaponNameInList)) + "!");
    if (ComboManager* combos = ComboManager::Instance())
        combos->UpdateComboMeter(comboInfo.ComboMultiplier, MeterName(comboInfo), false, Ref<engine::Object>(this));
    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        // Lower triggers fire along with higher ones, and again with each further kill: at a combo
        // of 5, thresholds 3 and 5 both start their buffs, 8 does not.
        if (trigger.ComboTriggerMultiplier > comboInfo.ComboMultiplier)
            continue;
        for (const auto& effect : trigger.ComboEffects) {
            if (!effect)
                continue;
            if (effect->IsFinisher) {
                // Must come before the finisher's own start, or it would be stopped too. The loops
                // go on afterwards, so buffs listed later still start beside it.
                StopAllEffects();
                // A finisher of 10 s started at 100 s blocks the controller until 110 s.
                stopCDTime = engine::Time::time() + effect->EffectDuration;
                comboAllowed = false;
            }
            effect->StartEffect(comboInfo);
        }
    }
}

void SpecialWeaponComboController::DisallowCombo(float cooldown) {
    stopCDTime = engine::Time::time() + cooldown;
    comboAllowed = false;
}

void SpecialWeaponComboController::Update() {
    AutoAllowCombo();
}

void SpecialWeaponComboController::AutoAllowCombo() {
    // A stopCDTime of 0 means that no timed block is running.
    if (stopCDTime == 0.0f || engine::Time::time() < stopCDTime)
        return;
    stopCDTime = 0.0f;
    comboAllowed = true;
    // Kills made during the block also raised the weapon combo; the reset keeps them from counting
    // towards the thresholds. The overall combo is left running.
    if (ComboManager* combos = ComboManager::Instance())
        combos->ResetWeaponCombo();
    TurnMeterOff();
}

void SpecialWeaponComboController::StopAllEffects() {
    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        for (const auto& effect : trigger.ComboEffects) {
            if (effect)
                effect->StopEffect();
        }
    }
}

// Ends the buffs only; a running block keeps its time.
void SpecialWeaponComboController::OnPlayerDie(float /*deathTime*/) {
    StopAllEffects();
}

void SpecialWeaponComboController::OnPlayerEnterVehicle(bool /*isIn*/) {
    StopAllEffects();
}
