#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/weapons/Weapon.h"

namespace Game::Weapons {

class MeleeDamageTrigger;

// A weapon that strikes: fists, knives, bats, axes. A strike is one of its swings, played by the body's
// animation; the melee state tells the weapon which swing started, and the weapon opens that swing's damage
// window, a trigger on the striking hand, foot or blade that hurts each body it touches once.
class MeleeWeapon : public Weapon {
    ENGINE_COMPONENT(MeleeWeapon)

public:
    using MeleeAttackState = Character::CharacterController::MeleeAttackState;

    // Metres around a player's swing that NPC hear.
    static constexpr float AlarmRange = 5.0f;

    enum class MeleeWeaponType : int32_t {
        Hand = 0,
        Knife = 1,
        DoubleHand = 2,
        BattleAxe = 3,
    };

    // One swing of the weapon's repertoire.
    struct MeleeAnim {
        MeleeAnim() = default;
        MeleeAnim(MeleeAttackState state, engine::Ref<MeleeDamageTrigger> trigger = {}, float length = 0.5f)
            : AnimationState(state), DamageTrigger(std::move(trigger)), AnimationLength(length) {}

        MeleeAttackState AnimationState = MeleeAttackState::PunchLeft1;
        engine::Ref<MeleeDamageTrigger> DamageTrigger;
        // Seconds; rescaled by the attack speed.
        float AnimationLength = 0.5f;
    };

    MeleeWeapon() { Archetype = WeaponArchetype::Melee; }
    MeleeWeapon(const MeleeWeapon&) = default;

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;

    // Idle while cooling down, None without swings, else one of the swings chosen at random.
    MeleeAttackState GetMeleeAttackState() const;
    // Opens the damage window of every swing of that state; a player's swing also raises the noise alarm.
    void MeleeAttack(int32_t attackState);
    // Sets the damage of the weapon and of every swing's trigger.
    void SetDamage(float damage);
    // Applies the player's attack-speed stat when it is higher than the one applied before.
    void UpdateStats();
    void InitUpgrades();
    // Divides the configured delay and swing lengths by the speed.
    void UpdateDelay(float speed);
    // Switches every swing's trigger off and its object on or off; switching on gives the triggers the
    // weapon's damage.
    void DamageTriggerActivator(bool activate);
    void HitAlarm() const;
    engine::Routine TriggerController(engine::Ref<MeleeDamageTrigger> trigger, float timer, bool status);
    float AttackSpeed() const { return meleeWeaponPlayerAttackSpeed; }

    void Awake() override;
    void Init() override;
    void DeInit() override;
    // Melee blows come from the animation through MeleeAttack, never from these.
    void Attack(const engine::Ref<HitEntity>&) override {}
    void Attack(const engine::Ref<HitEntity>&, const engine::Vector3&) override {}
    void Attack(const engine::Ref<HitEntity>&, const engine::Ref<HitEntity>&) override {}

private:
    // The damage each trigger deals: a player's blows are scaled by the player's melee damage stat.
    float TriggerDamage() const;

    float meleeWeaponPlayerAttackSpeed = 1.0f;
    float baseDelay = 0.0f;
    std::vector<float> animationsLength;
    bool upgradesReady = false;
    bool player = false;
};

}  // namespace Game::Weapons
