/*
 * Runs the timing and damage of melee swings. Awake prepares the triggers and remembers the
 * unscaled delay and swing lengths; Init, called when the weapon is put in use, binds the triggers
 * to the current holder and activates their objects. MeleeAttack then starts two timed routines
 * for each matching swing, one to open its trigger and one to close it. The player flag must be up
 * to date before damage is handed out, since it decides whether the player's multiplier applies.
 */
#include "game/weapons/melee/MeleeWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/character/damage/HitEntity.h"
#include "game/npc/EntityManager.h"
#include "game/weapons/PlayerWeaponStats.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeDamageTrigger.h"

namespace Game::Weapons {

using engine::Ref;

MeleeWeapon::MeleeAttackState MeleeWeapon::GetMeleeAttackState() const {
    if (IsOnCooldown())
        return MeleeAttackState::Idle;
    if (MeleeAnimations.empty())
        return MeleeAttackState::None;
    const int index = engine::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return MeleeAnimations[static_cast<size_t>(index)].AnimationState;
}

void MeleeWeapon::Awake() {
    Weapon::Awake();
    Archetype = WeaponArchetype::Melee;
    // The base version is called by name: the override in this class would also activate the
    // trigger objects. The player flag is read afterwards, and InitUpgrades depends on it.
    if (!WeaponOwner())
        Weapon::Init();
    player = OwnerIsPlayer();
    InitUpgrades();
}

void MeleeWeapon::InitUpgrades() {
    // Takes the present delay and lengths as the base, so this has to run before UpdateDelay has
    // scaled them.
    baseDelay = AttackDelay;
    animationsLength.clear();
    for (const MeleeAnim& swing : MeleeAnimations) {
        if (swing.DamageTrigger) {
            swing.DamageTrigger->Init(Ref<MeleeWeapon>(this));
            swing.DamageTrigger->Damage = TriggerDamage();
            swing.DamageTrigger->SetAttackStatus(false);
        }
        // Added for swings without a trigger too, so that one index means the same swing in both
        // lists.
        animationsLength.push_back(swing.AnimationLength);
    }
    upgradesReady = true;
    if (player) {
        const float speed = PlayerWeaponStats::MeleeWeaponAttackSpeed();
        meleeWeaponPlayerAttackSpeed = speed;
        UpdateDelay(speed);
    }
}

void MeleeWeapon::UpdateDelay(float speed) {
    // A speed of 0 (a stat that is not listed) would stretch the swings without end.
    if (!upgradesReady || speed <= 0.0f)
        return;
    // Divides the saved base and not the current value, so repeated changes do not pile up: a base
    // of 1 second gives 0.5 at speed 2 and then 0.25 at speed 4, not 0.125.
    AttackDelay = baseDelay / speed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / speed;
}

void MeleeWeapon::UpdateStats() {
    const float speed = PlayerWeaponStats::MeleeWeaponAttackSpeed();
    if (speed <= meleeWeaponPlayerAttackSpeed)
        return;
    meleeWeaponPlayerAttackSpeed = speed;
    UpdateDelay(speed);
}

void MeleeWeapon::Init() {
    Weapon::Init();
    player = OwnerIsPlayer();
    // A pooled weapon woke before a slot placed it in its holder's hand: its triggers learn their striker
    // now, or their blows would be nobody's (no kill, no alarm, no side to spare).
    for (const MeleeAnim& swing : MeleeAnimations) {
        if (swing.DamageTrigger)
            swing.DamageTrigger->Init(Ref<MeleeWeapon>(this));
    }
    // Comes last because the damage it hands to the triggers depends on the player flag set above.
    DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() {
    Weapon::DeInit();
    DamageTriggerActivator(false);
}

float MeleeWeapon::TriggerDamage() const {
    if (!player || !WeaponOwner())
        return Damage;
    const Ref<WeaponController> controller = WeaponOwner()->gameObject().GetComponent<WeaponController>();
    const float multiplier = controller ? controller->MeleeWeaponDamageMultipler() : 1.0f;
    // A multiplier of zero or less is ignored rather than cancelling the blow: damage 20 becomes
    // 30 at 1.5 but stays 20 at 0.
    return multiplier > 0.0f ? Damage * multiplier : Damage;
}

void MeleeWeapon::SetDamage(float damage) {
    Damage = damage;
    for (const MeleeAnim& swing : MeleeAnimations) {
        if (swing.DamageTrigger)
            swing.DamageTrigger->Damage = TriggerDamage();
    }
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
    for (const MeleeAnim& swing : MeleeAnimations) {
        if (!swing.DamageTrigger)
            continue;
        // The collider starts off even when the weapon is being activated; a swing's routine opens
        // it later.
        swing.DamageTrigger->SetAttackStatus(false);
        swing.DamageTrigger->gameObject().SetActive(activate);
        if (activate)
            swing.DamageTrigger->Damage = TriggerDamage();
    }
}

void MeleeWeapon::MeleeAttack(int32_t attackState) {
    if (!isActiveAndEnabled())
        return;
    for (const MeleeAnim& swing : MeleeAnimations) {
        if (static_cast<int32_t>(swing.AnimationState) != attackState)
            continue;
        MarkAttack();
        if (swing.DamageTrigger) {
            // Both timers start now and run side by side: a swing of 0.5 seconds opens its window
            // at 0.1 and closes it at 0.5.
            StartRoutine(TriggerController(swing.DamageTrigger, swing.AnimationLength / 5.0f, true));
            StartRoutine(TriggerController(swing.DamageTrigger, swing.AnimationLength, false));
        }
        PerformAttackEvent.Invoke(Ref<Weapon>(this));
    }
    // Outside the loop, so one call raises at most one alarm however many swings share the state.
    HitAlarm();
}

void MeleeWeapon::HitAlarm() const {
    if (player && WeaponOwner())
        EntityManager::Instance().OverallAlarm(WeaponOwner(), nullptr, transform().position(), AlarmRange);
}

// The arguments are taken by value so that the coroutine keeps its own copies across the wait.
engine::Routine MeleeWeapon::TriggerController(Ref<MeleeDamageTrigger> trigger, float timer, bool status) {
    co_await engine::WaitForSeconds(timer);
    if (trigger)
        trigger->SetAttackStatus(status);
}

}  // namespace Game::Weapons
