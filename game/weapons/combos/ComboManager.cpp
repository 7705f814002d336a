/*
 * Turns kill events into two running combos and keeps the on-screen meter in step with them.
 * ComboCount takes each kill, updates the overall and the weapon record and raises their events,
 * while Update watches the clock and resets both once the window has passed. previousKillTime and
 * previousWeapon are shared by both combos: a previousWeapon of None means that no combo runs, a
 * previousKillTime of 0 that no run-out is pending. Start has to run first, since it subscribes
 * the handlers and fixes the window.
 */
#include "game/weapons/combos/ComboManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/npc/EntityManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"

using engine::Ref;
using Game::Character::PlayerInteractionsManager;

Ref<ComboManager> ComboManager::instance;
const engine::StaticResetRegistrar ComboManager::s_reset{&ComboManager::ResetStatics};

// With the stored manager cleared, the next Instance() call searches the scene again.
void ComboManager::ResetStatics() {
    instance = nullptr;
}

ComboManager* ComboManager::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<ComboManager>();
    return instance.Get();
}

float ComboManager::CalculateMaxTime(int32_t countPedestrians, float mult) {
    // Integer division drops the fraction: 5 pedestrians give 18, 7 give 12, and more than 90 give
    // 0. Zero pedestrians give 0 instead of a division by zero.
    const int32_t share = countPedestrians == 0 ? 0 : 90 / countPedestrians;
    return mult * static_cast<float>(share);
}

void ComboManager::Start() {
    if (DebugLog)
        engine::Log::Debug("Combo manager started");
    EntityManager::Instance().PlayerKillEvent.Add(Ref<ComboManager>(this), &ComboManager::ComboCount);
    if (auto* deaths = Game::Character::CharacterController::PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(Ref<ComboManager>(this), &ComboManager::OnPlayerDie);
    // The window is settled here once; a later change of MaxTimeBetweenKills does not reach
    // maxTimeBetweenKills.
    if (AutoСalculateMaxTime) {
        maxTimeBetweenKills = CalculateMaxTime(DefaultCountPedestrians, AutoCalculateMult);
        MaxTimeBetweenKills = maxTimeBetweenKills;
    } else {
        maxTimeBetweenKills = MaxTimeBetweenKills;
    }
    // An incomplete meter costs just the display: kills are still counted and the events still
    // raised.
    if (MeterComplete())
        SetMeterActive(false);
    else
        engine::Log::Warning("Some components of ComboManager was NOT be seted. It's may cause some problems.");
}

::WeaponNameList ComboManager::KillWeapon(const HitEntity& enemy) {
    if (enemy.KilledByAbillity != ::WeaponNameList::None)
        return enemy.KilledByAbillity;
    const Ref<HitEntity> body = PlayerInteractionsManager::CurrentPlayer();
    if (!body)
        return ::WeaponNameList::Fists;
    // The weapon is read when the kill is reported, so it is what the player holds at that moment
    // that gets the credit.
    const auto weapons = body->GetComponent<Game::Weapons::WeaponController>();
    if (!weapons || !weapons->CurrentWeapon())
        return ::WeaponNameList::Fists;
    return weapons->CurrentWeapon()->WeaponNameInList;
}

void ComboManager::ComboCount(Ref<HitEntity> enemy) {
    if (!enemy || enemy.As<Game::Vehicle::VehicleStatus>())
        return;
    const float now = engine::Time::time();
    // None lets a kill count whatever the clock says, which is how the first kill and the first
    // one after a reset start a combo.
    const bool counted = now - previousKillTime <= maxTimeBetweenKills || previousWeapon == ::WeaponNameList::None;
    ::WeaponNameList weapon = ::WeaponNameList::None;
    if (counted) {
        weapon = KillWeapon(*enemy);
        ++overallComboInfo.ComboMultiplier;
        overallComboInfo.WeaponNameInList = weapon;
        overallComboInfo.LastVictim = enemy;
        // Must run before previousWeapon is overwritten below. Three kills with weapons A, A, B
        // give a weapon combo of 1, 2, 1 while the overall combo goes 1, 2, 3.
        weaponComboInfo.ComboMultiplier = weapon == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
        weaponComboInfo.WeaponNameInList = weapon;
        weaponComboInfo.LastVictim = enemy;
    }
    // A kill after the window has run out starts nothing, but the next one inside the window counts again.
    previousKillTime = now;
    previousWeapon = weapon;
    // Raised for an uncounted kill too, with the records as they were.
    OverallComboEvent(overallComboInfo);
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    // Without an interactions object the player is taken to be on foot.
    if (interactions == nullptr || !interactions->inVehicle)
        WeaponComboEvent(weaponComboInfo);
    if (DebugLog) {
        const std::string victim = enemy->gameObject().name();
        engine::Log::Debug(victim + " killed. X" + std::to_string(overallComboInfo.ComboMultiplier) +
                           " overallCOMBO by " + std::string(NameOf(overallComboInfo.WeaponNameInList)));
        engine::Log::Debug(victim + " killed. X" + std::to_string(weaponComboInfo.ComboMultiplier) +
                           " weaponCOMBO by " + std::string(NameOf(weaponComboInfo.WeaponNameInList)));
    }
}

void ComboManager::OnPlayerDie(float /*deathTime*/) {
    ResetAllCombos();
}

// The overall count stays: it goes on from its old value with the next kill, while the weapon
// combo starts again at 1.
void ComboManager::ResetWeaponCombo() {
    previousWeapon = ::WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = ::WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetOverallCombo() {
    // Clearing the shared previousWeapon also makes the next kill with a named weapon start its
    // weapon combo at 1.
    previousWeapon = ::WeaponNameList::None;
    overallComboInfo.WeaponNameInList = ::WeaponNameList::None;
    overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetAllCombos() {
    // No requester is given, so the meter goes off whichever listener showed it.
    UpdateComboMeter(0, "", true);
    ResetWeaponCombo();
    ResetOverallCombo();
}

float ComboManager::TimeLeft() const {
    // With the last kill at 100 s and a window of 18 s, 6 s are left at 112 s and 0 from 118 s on.
    const float left = previousKillTime + maxTimeBetweenKills - engine::Time::time();
    return left > 0.0f ? left : 0.0f;
}

float ComboManager::KillingDellay() const {
    return engine::Time::time() - previousKillTime;
}

bool ComboManager::MeterShown() const {
    return MeterComplete() && ComboPanel->gameObject().activeSelf();
}

void ComboManager::SetMeterActive(bool active) const {
    ComboPanel->gameObject().SetActive(active);
    ComboMeterText->gameObject().SetActive(active);
    ComboMeterSlider->gameObject().SetActive(active);
}

void ComboManager::UpdateComboMeter(int32_t comboMult, const std::string& weaponName, bool turnOff) {
    UpdateComboMeter(comboMult, weaponName, turnOff, nullptr);
}

void ComboManager::UpdateComboMeter(int32_t comboMult, const std::string& weaponName, bool turnOff,
                                    const Ref<engine::Object>& requester) {
    if (!MeterComplete())
        return;
    if (DebugLog)
        engine::Log::Debug("Обновляю стату на экране.");
    const float now = engine::Time::time();
    // A turn-off skips the cooldown test below, but one that takes effect restarts the cooldown.
    if (turnOff) {
        // Hiding a hidden meter changes nothing, so it holds back no later show.
        if (!MeterShown() || (requester && requester != meterShownBy))
            return;
        SetMeterActive(false);
        ComboMeterText->SetText("");
        meterShownBy = nullptr;
        previousComboMeterUpdateTime = now;
        return;
    }
    // Of several shows in one frame the first wins, because the time between them is 0. A dropped
    // show leaves meterShownBy alone, so the ownership stays with the listener whose text is on
    // screen.
    if (now - previousComboMeterUpdateTime < ComboMeterUpdateCooldown)
        return;
    SetMeterActive(true);
    ComboMeterText->SetText(std::string("X") + std::to_string(comboMult) + " COMBO with " + weaponName);
    meterShownBy = requester;
    previousComboMeterUpdateTime = now;
}

void ComboManager::Update() {
    const float now = engine::Time::time();
    // The exact opposite of the window test in ComboCount. It holds in every frame after the
    // run-out, so the resets repeat and must stay harmless when nothing runs.
    if (now - previousKillTime > maxTimeBetweenKills)
        ResetAllCombos();
    const float left = TimeLeft();
    // Zeroing previousKillTime makes this branch run once per run-out; the next kill sets it
    // again.
    if (left <= 0.001f && previousKillTime != 0.0f) {
        UpdateComboMeter(0, "", true);
        previousKillTime = 0.0f;
    }
    // The window can be 0 (see CalculateMaxTime), hence the test before dividing. The slider gets
    // the share left, such as 6 / 18 = 0.33.
    if (ComboMeterSlider && ComboMeterSlider->gameObject().activeInHierarchy() && maxTimeBetweenKills > 0.0f)
        ComboMeterSlider->SetValue(left / maxTimeBetweenKills);
}
