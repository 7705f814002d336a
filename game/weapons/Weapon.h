#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/character/damage/DamageType.h"
#include "game/core/pool/IInitable.h"
#include "game/weapons/AmmoTypes.h"
#include "game/weapons/WeaponArchetype.h"
#include "game/weapons/WeaponNameList.h"
#include "game/weapons/WeaponTypes.h"

class HitEntity;

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace engine::ui {
class Sprite;
}

namespace Game::Weapons {

// Base of every weapon. A weapon never applies ranged damage itself: it reports each hit through
// InflictDamageEvent and whoever holds it applies the hit. The holder assigns both events when it takes
// the weapon in hand, replacing earlier listeners.
class Weapon : public engine::Behaviour, public GlobalComponent::IInitable {
public:
    using AttackEvent = void(engine::Ref<Weapon> weapon);
    using DamageEvent = void(engine::Ref<Weapon> weapon, engine::Ref<HitEntity> owner,
                             engine::Ref<HitEntity> victim, engine::Vector3 hitPosition,
                             engine::Vector3 hitVector, float defenceReduction);

    bool DebugLog = false;
    // Set by the kind's start-up step.
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    // Picks the slot type the weapon goes into.
    WeaponTypes Type = WeaponTypes::None;
    // The shared ammunition stock it draws on; also the kind of ammunition it leaves as a pickup.
    AmmoTypes AmmoType = AmmoTypes::None;
    ::WeaponNameList WeaponNameInList = ::WeaponNameList::None;
    std::string Name;
    // Metres: the reach of shots and of the friendly-fire probe.
    float AttackDistance = 0.0f;
    float Damage = 0.0f;
    ::DamageType WeaponDamageType = ::DamageType::Bullet;
    // The defence reduction of every hit the weapon reports.
    float DefenceIgnorence = 0.0f;
    // Seconds between two attacks.
    float AttackDelay = 0.0f;
    std::shared_ptr<engine::audio::AudioClip> SoundAttack;
    std::shared_ptr<engine::audio::AudioClip> SoundHit;
    // The HUD and slot icon.
    std::shared_ptr<engine::ui::Sprite> image;
    // The visible models.
    std::vector<engine::Ref<engine::GameObject>> WeaponObjects;
    // Shifts the look point, scaled by the look distance.
    engine::Vector2 AimOffset;

    // Raised once per attack actually performed.
    engine::Event<AttackEvent> PerformAttackEvent;
    // Raised for every hit a ranged weapon scores; the listener applies the damage.
    engine::Event<DamageEvent> InflictDamageEvent;

    const engine::Ref<HitEntity>& WeaponOwner() const { return weaponOwner; }
    // A holder that is no parent of the weapon (a vehicle's gun) names the owner after Init.
    virtual void SetWeaponOwner(const engine::Ref<HitEntity>& owner) { weaponOwner = owner; }

    // Less than AttackDelay of game time since the last attack.
    bool IsOnCooldown() const;
    // Starts the cooldown now.
    void MarkAttack();
    float LastAttackTime() const { return lastAttackTime; }

    // The start-up step: fills in the designer values left at zero.
    void Awake() override;
    // Takes the body the weapon hangs under as its owner.
    void Init() override;
    void DeInit() override {}
    virtual void Attack(const engine::Ref<HitEntity>& owner) = 0;
    virtual void Attack(const engine::Ref<HitEntity>& owner, const engine::Vector3& direction) = 0;
    virtual void Attack(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>& victim) = 0;

    // Plays the clip once on the source when both are set.
    static void PlaySound(engine::audio::AudioSource* source,
                          const std::shared_ptr<engine::audio::AudioClip>& clip);
    void PlayAttackSound(engine::audio::AudioSource* source) const;
    void PlayHitSound(const engine::Vector3& position) const;

    // Whether the owner is the player's body (the player's side).
    bool OwnerIsPlayer() const;

protected:
    Weapon() = default;
    Weapon(const Weapon&) = default;

    // Far enough back that a new weapon is ready at once.
    float lastAttackTime = -1.0e9f;

private:
    engine::Ref<HitEntity> weaponOwner;
};

}  // namespace Game::Weapons
