#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/character/attack/AttackState.h"
#include "game/weapons/ShotSFXType.h"
#include "game/weapons/WeaponArchetype.h"
#include "game/weapons/controller/AttackTargetParameters.h"

class HitEntity;

namespace engine::audio {
class AudioSource;
}

namespace Game::Weapons {
class MeleeWeapon;
class RangedWeapon;
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class WeaponForSmartHumanoidNPC;

// A fighting NPC's weapons: it draws the NPC's kit from the pool, keeps one weapon in hand, answers the
// controller each frame with an attack state, and records the victim. The shot or blow itself comes from
// the animator's shooting and melee states, once per attack animation.
class SmartHumanoidWeaponController : public engine::Behaviour {
    ENGINE_COMPONENT(SmartHumanoidWeaponController)

public:
    using AttackState = Character::CharacterController::AttackState;

    SmartHumanoidWeaponController() = default;
    // Designer values only: the kit and the weapon in hand belong to the instance in use.
    SmartHumanoidWeaponController(const SmartHumanoidWeaponController& other)
        : Behaviour(other), DebugLog(other.DebugLog), WeaponAudio(other.WeaponAudio) {}

    bool DebugLog = false;
    engine::Ref<engine::audio::AudioSource> WeaponAudio;
    // The weapons of the kit in use, in the kit's order.
    std::vector<engine::Ref<Weapons::Weapon>> Weapons;

    void Init(const engine::Ref<BaseNPC>& controlledNPC);
    void DeInit();
    const AttackState& UpdateAttackState(bool attack);
    void Attack(const engine::Ref<HitEntity>& entity);
    void InvokedAttack();
    void AttackWithWeapon() { InvokedAttack(); }
    void MeleeWeaponAttack(int32_t attackState);
    bool ActivateWeaponByType(Weapons::WeaponArchetype newWeaponArchetype);
    void ChangeWeapon(const engine::Ref<Weapons::Weapon>& newWeapon);
    void InitWeapon(const engine::Ref<Weapons::Weapon>& weapon);
    void DeInitWeapon();
    // False only for a gun in hand with no ammunition left at all.
    bool CheckCurrentWeaponAmmoExist() const;
    bool HaveWeaponArchetype(Weapons::WeaponArchetype archetype) const;
    const engine::Ref<Weapons::Weapon>& CurrentWeapon() const { return currentWeapon; }
    // Melee without a weapon in hand.
    Weapons::WeaponArchetype CurrentArchetype() const;
    // Used while an NPC driver sits in a vehicle.
    void HideWeapon();
    void ShowWeapon();
    const engine::Ref<HitEntity>& Owner() const { return controllerOwner; }
    const Weapons::AttackTargetParameters& PendingAttack() const { return attackTargetParameters; }

    void PerformAttackEvent(engine::Ref<Weapons::Weapon> weapon);
    void InflictDamageEvent(engine::Ref<Weapons::Weapon> weapon, engine::Ref<HitEntity> owner,
                            engine::Ref<HitEntity> victim, engine::Vector3 hitPos, engine::Vector3 hitVector,
                            float defenceReduction);
    void RechargeStartedEvent(engine::Ref<Weapons::Weapon> weapon);
    void MakeShotFlash(const engine::Ref<engine::Transform>& muzzle, Weapons::ShotSFXType type) const;
    void CheckReloadOnWakeUp();

    void OnEnable() override { CheckReloadOnWakeUp(); }
    void Update() override;

private:
    engine::Ref<HitEntity> controllerOwner;
    engine::Ref<WeaponForSmartHumanoidNPC> usingWeapons;
    engine::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
    engine::Ref<Weapons::Weapon> currentWeapon;
    // The weapon in hand as the kind it is, taken when it is taken in hand: the state asked for each frame
    // needs no cast.
    engine::Ref<Weapons::RangedWeapon> currentRanged;
    engine::Ref<Weapons::MeleeWeapon> currentMelee;
    Weapons::AttackTargetParameters attackTargetParameters;
    AttackState attackState;
    // An empty kit is reported once per controller life, not every frame.
    bool emptyKitLogged = false;
};

}  // namespace Game::Enemy
