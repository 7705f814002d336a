/*
 * Manages the weapons an NPC fights with, from taking a pooled kit to giving it back. Init lets
 * the kit fill the Weapons list and then draws one weapon, whose events are bound to the handlers
 * here. UpdateAttackState only reports what the weapon could do, and Attack only stores a victim;
 * InvokedAttack and MeleeWeaponAttack pass the action to the weapon. The weapon then reports back
 * through its events, which lead to sound, muzzle flash and damage. DeInit undoes all this and
 * must run before the kit serves another NPC.
 */
#include "game/npc/weapons/SmartHumanoidWeaponController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Enemy {

using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using engine::Ref;
using Weapons::MeleeWeapon;
using Weapons::RangedWeapon;
using Weapons::Weapon;
using Weapons::WeaponArchetype;

void SmartHumanoidWeaponController::Init(const Ref<BaseNPC>& controlledNPC) {
    controllerOwner = controlledNPC ? Ref<HitEntity>(controlledNPC->StatusNpc) : Ref<HitEntity>();
    usingWeapons = controlledNPC && controlledNPC->SpecificNpcLinks ? controlledNPC->SpecificNpcLinks->UsingWeapons
                                                                    : Ref<WeaponForSmartHumanoidNPC>();
    emptyKitLogged = false;
    // A kit pool at its limit leaves the NPC unarmed (the empty-kit path below) rather than ending its set-up.
    currentInitedWeapons = usingWeapons ? GlobalComponent::PoolManager::Instance().TryGetFromPool(usingWeapons)
                                        : Ref<WeaponForSmartHumanoidNPC>();
    if (currentInitedWeapons) {
        currentInitedWeapons->transform().SetParent(engine::MakeRef(transform()), false);
        currentInitedWeapons->transform().SetLocalPosition(engine::Vector3::zero());
        currentInitedWeapons->transform().SetLocalRotation(engine::Quaternion::identity());
        // The kit adds its weapons to the Weapons list in this call, so the check for an empty
        // list has to come after it.
        currentInitedWeapons->Init(controlledNPC, Ref<SmartHumanoidWeaponController>(this));
    }
    if (Weapons.empty()) {
        // Nothing to draw: the NPC neither switches weapons nor attacks.
        engine::Log::Warning("SmartHumanoidWeaponController: the NPC '" +
                             (controlledNPC ? controlledNPC->gameObject().name() : std::string("?")) +
                             "' has no weapon to fight with");
        emptyKitLogged = true;
        return;
    }
    // A lone weapon is drawn directly, because ActivateWeaponByType does not search a list of
    // fewer than two. With more, a gun with ammunition comes first, then a melee weapon. A kit of
    // two empty guns therefore leaves the hand empty.
    if (Weapons.size() == 1) {
        ChangeWeapon(Weapons.front());
    } else if (!ActivateWeaponByType(WeaponArchetype::Ranged)) {
        ActivateWeaponByType(WeaponArchetype::Melee);
    }
}

// The order matters: the weapon in hand belongs to the kit, so its events are unbound and it is
// switched off before the kit goes back to the pool. The kit's own DeInit runs first as well,
// since it takes its holders out of the NPC's hands.
void SmartHumanoidWeaponController::DeInit() {
    controllerOwner = nullptr;
    DeInitWeapon();
    if (currentInitedWeapons) {
        currentInitedWeapons->DeInit();
        GlobalComponent::PoolManager::Instance().ReturnToPool(currentInitedWeapons);
    }
    currentInitedWeapons = nullptr;
    Weapons.clear();
    attackTargetParameters = {};
}

void SmartHumanoidWeaponController::Update() {
    // While DebugLog is set, this writes a line on every update with a weapon in hand.
    if (DebugLog && currentWeapon)
        engine::Log::Info("Weapon in hand: " + std::to_string(static_cast<int>(currentWeapon->WeaponNameInList)));
}

// Returns a reference to one member that the next call overwrites, so a caller that needs the old
// answer must copy it. The fields are reset first so that nothing from the previous weapon or
// frame carries over.
const SmartHumanoidWeaponController::AttackState& SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    attackState.MeleeAttackState = MeleeAttackState::None;
    attackState.RangedAttackState = RangedAttackState::None;
    attackState.RangedWeaponType = Weapons::RangedWeaponType::None;
    attackState.MeleeWeaponType = MeleeWeapon::MeleeWeaponType::Hand;
    attackState.Aim = false;
    attackState.CanAttack = false;
    // Filled in before the early return, so the kind of gun is known even when the NPC is not
    // attacking.
    if (currentRanged)
        attackState.RangedWeaponType = currentRanged->RangedWeaponType;
    if (!attack)
        return attackState;
    // A gun keeps Aim true in whatever state it reports, but CanAttack is true only for Shoot. An
    // NPC whose gun is not ready thus goes on aiming without being told to fire.
    if (currentRanged) {
        attackState.Aim = true;
        attackState.RangedAttackState = currentRanged->GetRangedAttackState();
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
    } else if (const Ref<MeleeWeapon>& melee = currentMelee) {
        attackState.MeleeWeaponType = melee->MeleeType;
        // During the cool-down the state is Idle and CanAttack stays false; the weapon is not
        // asked for its next blow.
        if (melee->IsOnCooldown()) {
            attackState.MeleeAttackState = MeleeAttackState::Idle;
        } else {
            attackState.MeleeAttackState = melee->GetMeleeAttackState();
            attackState.CanAttack = attackState.MeleeAttackState != MeleeAttackState::None &&
                                    attackState.MeleeAttackState != MeleeAttackState::Idle;
        }
    }
    return attackState;
}

// Only records the target, and nothing is fired here. A null entity makes later InvokedAttack
// calls do nothing.
void SmartHumanoidWeaponController::Attack(const Ref<HitEntity>& entity) {
    attackTargetParameters.AttackMethod = Weapons::AttackMethod::AttackEntity;
    attackTargetParameters.Victim = entity;
}

// The victim is not cleared after a shot, so repeated calls go on firing at the same one until
// Attack replaces it or DeInit resets it.
void SmartHumanoidWeaponController::InvokedAttack() {
    if (!currentWeapon || !attackTargetParameters.Victim)
        return;
    // A melee weapon strikes from its own states; only guns fire here.
    if (currentRanged)
        currentRanged->Attack(controllerOwner, attackTargetParameters.Victim);
}

// Unlike InvokedAttack, this does not look at the recorded victim; the state number goes to the
// weapon unchanged.
void SmartHumanoidWeaponController::MeleeWeaponAttack(int32_t state) {
    if (currentMelee)
        currentMelee->MeleeAttack(state);
}

bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype newWeaponArchetype) {
    // A weapon of the wanted kind already in hand counts as success without a look at its
    // ammunition, so an empty gun in hand still returns true. Ammunition is checked only for guns
    // about to be drawn.
    if (currentWeapon && currentWeapon->Archetype == newWeaponArchetype)
        return true;
    if (Weapons.size() <= 1)
        return false;
    for (const Ref<Weapon>& weapon : Weapons) {
        if (!weapon || weapon->Archetype != newWeaponArchetype)
            continue;
        if (const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>(); ranged && ranged->AmmoCount() <= 0)
            continue;
        ChangeWeapon(weapon);
        return true;
    }
    return false;
}

// Passing the weapon already in hand changes nothing, which spares it a needless DeInit and Init.
// Passing null puts the current weapon away and leaves the hand empty.
void SmartHumanoidWeaponController::ChangeWeapon(const Ref<Weapon>& newWeapon) {
    if (newWeapon == currentWeapon)
        return;
    DeInitWeapon();
    InitWeapon(newWeapon);
}

// Expects an empty hand: it overwrites the three links without unbinding a previous weapon, which
// is why ChangeWeapon calls DeInitWeapon first. Exactly which of currentRanged and currentMelee is
// set decides how the attack methods behave.
void SmartHumanoidWeaponController::InitWeapon(const Ref<Weapon>& weapon) {
    currentWeapon = weapon;
    currentRanged = weapon ? weapon.As<RangedWeapon>() : Ref<RangedWeapon>();
    currentMelee = weapon ? weapon.As<MeleeWeapon>() : Ref<MeleeWeapon>();
    if (!weapon)
        return;
    weapon->gameObject().SetActive(true);
    weapon->Init();
    const Ref<SmartHumanoidWeaponController> self(this);
    using AttackDelegate = engine::Delegate<Weapon::AttackEvent>;
    using DamageDelegate = engine::Delegate<Weapon::DamageEvent>;
    // From here on the weapon reports its attacks and hits to this controller. Any event bound
    // here needs a matching Clear in DeInitWeapon, or a pooled weapon would keep a binding to its
    // former user.
    weapon->PerformAttackEvent = AttackDelegate::Bind(self, &SmartHumanoidWeaponController::PerformAttackEvent);
    weapon->InflictDamageEvent = DamageDelegate::Bind(self, &SmartHumanoidWeaponController::InflictDamageEvent);
    if (const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>())
        ranged->RechargeStartedEvent =
            AttackDelegate::Bind(self, &SmartHumanoidWeaponController::RechargeStartedEvent);
}

void SmartHumanoidWeaponController::DeInitWeapon() {
    if (!currentWeapon)
        return;
    // Attack and damage events are cut before the weapon's own DeInit, so nothing raised on them
    // there reaches this controller. The links are dropped last because the steps before still
    // need them.
    currentWeapon->PerformAttackEvent.Clear();
    currentWeapon->InflictDamageEvent.Clear();
    currentWeapon->DeInit();
    if (const Ref<RangedWeapon> ranged = currentWeapon.As<RangedWeapon>())
        ranged->RechargeStartedEvent.Clear();
    currentWeapon->gameObject().SetActive(false);
    currentWeapon = nullptr;
    currentRanged = nullptr;
    currentMelee = nullptr;
}

bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    return !currentRanged || currentRanged->AmmoCount() > 0;
}

// Ignores ammunition, so true does not promise that ActivateWeaponByType will succeed: the only
// gun in the kit may be empty.
bool SmartHumanoidWeaponController::HaveWeaponArchetype(WeaponArchetype archetype) const {
    for (const Ref<Weapon>& weapon : Weapons) {
        if (weapon && weapon->Archetype == archetype)
            return true;
    }
    return false;
}

WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    return currentWeapon ? currentWeapon->Archetype : WeaponArchetype::Melee;
}

// Switches only the object off. The weapon stays in hand with its events bound, so ShowWeapon can
// bring it back without another Init.
void SmartHumanoidWeaponController::HideWeapon() {
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(true);
}

void SmartHumanoidWeaponController::PerformAttackEvent(Ref<Weapon> weapon) {
    if (!weapon)
        return;
    weapon->PlayAttackSound(WeaponAudio.Get());
    // The sound is for any weapon, the muzzle flash only for guns.
    if (const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>())
        MakeShotFlash(ranged->Muzzle, ranged->ShotSfx);
}

void SmartHumanoidWeaponController::InflictDamageEvent(Ref<Weapon> weapon, Ref<HitEntity> owner,
                                                       Ref<HitEntity> victim, engine::Vector3 hitPos,
                                                       engine::Vector3 hitVector, float defenceReduction) {
    if (!weapon || !victim)
        return;
    // Damage and its type are read from the weapon at the moment of the hit, while the owner is
    // the one the event carries, not controllerOwner.
    victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Ref<Weapon> weapon) {
    if (const Ref<RangedWeapon> ranged = weapon ? weapon.As<RangedWeapon>() : Ref<RangedWeapon>())
        ranged->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::MakeShotFlash(const Ref<engine::Transform>& muzzle, Weapons::ShotSFXType type) const {
    Weapons::WeaponManager* manager = Weapons::WeaponManager::Instance();
    // Without a manager or a muzzle the shot simply has no flash.
    if (manager && muzzle)
        manager->StartShootSFX(muzzle, type);
}

// Runs whenever the controller is enabled. A gun in hand with an empty cartridge has its recharge
// finished at once; before Init there is no weapon and nothing happens.
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
    if (const Ref<RangedWeapon> ranged = currentWeapon ? currentWeapon.As<RangedWeapon>() : Ref<RangedWeapon>()) {
        if (ranged->IsCartridgeEmpty())
            ranged->RechargeFinish();
    }
}

}  // namespace Game::Enemy
