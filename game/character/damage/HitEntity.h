#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/character/damage/DamageType.h"
#include "game/character/damage/Defence.h"
#include "game/character/factions/Faction.h"
#include "game/character/damage/HitEffectType.h"
#include "game/progression/stats/CharacterStat.h"
#include "game/weapons/WeaponNameList.h"

// Anything that can be hurt: every hit goes through OnHit, every death through OnDie. Humans, the player,
// NPC, driver, ragdoll and vehicle statuses derive from it and override its virtual operations.
class HitEntity : public engine::Behaviour {
    ENGINE_COMPONENT(HitEntity)

public:
    using ApplyDamage = void(float damage, engine::Ref<HitEntity> owner);
    using HealthChagedEvent = void(engine::Ref<HitEntity> disturber);
    using AliveStateChagedEvent = void();

    ::Faction Faction = ::Faction::NoneFaction;
    // The body's main collider, for the space checks of those that move or hit it.
    engine::Ref<engine::physics::Collider> MainCollider;
    ::HitEffectType HitEffect = ::HitEffectType::Blood;
    // Hits are recorded and shown but leave health alone.
    bool Immortal = false;
    engine::Vector3 LastHitVector;
    // After defence.
    float LastDamage = 0.0f;
    // May be none.
    engine::Ref<HitEntity> LastHitOwner;
    ::DamageType LastDamageType = ::DamageType::Instant;
    bool IsInWater = false;
    Game::Character::Stats::CharacterStat Health{"Health", 100.0f, 0.0f, 0.0f};
    ::Defence Defence;
    float ExperienceForAKill = 100.0f;
    // The ability that dealt the killing blow, for the kill-combo count; None when a weapon did.
    ::WeaponNameList KilledByAbillity = ::WeaponNameList::None;

    // After an applied hit; after the death handling when the hit was fatal.
    engine::Event<ApplyDamage> DamageEvent;
    // After health was lowered.
    engine::Event<HealthChagedEvent> OnHitEvent;
    // Emptied by Initialization: a body re-used from a pool starts without death subscribers.
    engine::Event<AliveStateChagedEvent> DiedEvent;
    engine::Event<AliveStateChagedEvent> ResurrectedEvent;
    bool IsDebug = false;

    bool IsDead() const { return Dead; }
    // A world-space offset (not a point) that shooters add to the body's position.
    engine::Vector3 NPCShootVectorOffset() const;
    // In the body's own axes.
    void SetNPCShootVectorOffset(const engine::Vector3& offset) { NpcShootVectorOffset = offset; }
    // Whether the damage, without defence, would use up the health.
    bool DeadByDamage(float damage) const { return damage >= HealthStat().Current; }

    // The stat hits lower: the entity's own Health, or the Health of the entity it shares with (a robot's
    // car form shares the robot's, so a hit on the car is a hit on the robot). The holder ticks its stat;
    // the sharer never does.
    Game::Character::Stats::CharacterStat& HealthStat() { return healthHolder ? healthHolder->Health : Health; }
    const Game::Character::Stats::CharacterStat& HealthStat() const {
        return healthHolder ? healthHolder->Health : Health;
    }
    bool SharesHealth() const { return static_cast<bool>(healthHolder); }
    // From now on hits land on the holder's Health; none (or the entity itself) is the same as OwnHealth.
    void ShareHealth(const engine::Ref<HitEntity>& holder);
    // Back to its own Health, set to `fresh`: whatever refills it later heals nobody else.
    void OwnHealth(const Game::Character::Stats::CharacterStat& fresh);

    void Awake() override;
    virtual void Initialization(bool setUpHealth);
    virtual void Drowning(float waterHeight, float drowningDamageCounter);
    virtual void Resurrect();
    // Kills with no killer.
    virtual void Die();
    virtual void Die(const engine::Ref<HitEntity>& lastHitOwner);
    virtual void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
                       const engine::Vector3& hitPos, const engine::Vector3& hitVector,
                       float defenceReduction);
    // Shows the hit.
    virtual void SpecifficEffect(const engine::Vector3& hitPos);
    // True when it healed the body.
    virtual bool OnHealthPickUp(float hp);
    // Finishes a body that died while it lay as a ragdoll.
    virtual void OnDieEventCaller();
    virtual void OnDie();

protected:
    bool Dead = false;

private:
    engine::Ref<HitEntity> Self() { return engine::Ref<HitEntity>(this); }

    engine::Vector3 NpcShootVectorOffset{0.0f, 1.0f, 0.0f};
    // The entity whose Health this one shares; none while it uses its own.
    engine::Ref<HitEntity> healthHolder;
};
