/*
 * Arms a mech for one drive. Init takes the launcher and two guns out of the pool and hangs them
 * on the mech, Update fires them from the buttons, and DeInit hands them back. Update first checks
 * who sits in the seat and binds the weapons to a new driver before a shot can go out.
 * TargetManager aims each shot from the camera; events hooked up at mounting then bring the
 * sounds, the guns' damage and the launcher's recharge back here. Every Init needs a DeInit before
 * the next one, since mounting overwrites the weapon references without returning what they held.
 */
#include "game/vehicles/mechs/MechGunController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/MechControlPanel.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/projectiles/HomingProjectile.h"

namespace Game::Mech {

using engine::Ref;
using engine::Vector3;
using GlobalComponent::Controls;
using GlobalComponent::PoolManager;
using Weapons::RangedWeapon;
using Weapons::RangeWeaponProjectile;
using Weapons::Weapon;
using TargetManager = Character::CharacterController::TargetManager;

// A copy starts with no mech and no weapons, so it needs its own Init before its Update does
// anything.
MechGunController::MechGunController(const MechGunController& other)
    : Behaviour(other),
      LimitedShotDirections(other.LimitedShotDirections),
      PermittedAngleForShooting(other.PermittedAngleForShooting),
      RangedWeaponPrefab(other.RangedWeaponPrefab),
      LauncherPrefab(other.LauncherPrefab),
      audioSource(other.audioSource) {}

void MechGunController::Awake() {
    if (!audioSource)
        audioSource = GetComponent<engine::audio::AudioSource>();
}

void MechGunController::Init(const Ref<DrivableMech>& drivableMech, const Ref<HitEntity>& /*driver*/) {
    // Stored first, because both mounting steps read their points from currentMech.
    currentMech = drivableMech;
    vehStatus = drivableMech ? drivableMech->GetVehicleStatus() : nullptr;
    try {
        RechargeIndicator = GlobalComponent::MechControlPanel::Instance().ReloadIndicator;
    } catch (const std::runtime_error&) {
        // A scene without the mech's panel shows no reload.
        RechargeIndicator = nullptr;
    }
    // Resetting ownerBound as well makes the next Update bind the fresh weapons even when the seat
    // is empty; an empty driver equals the empty boundDriver and would otherwise count as already
    // bound.
    boundDriver = nullptr;
    ownerBound = false;
    MountLauncher();
    MountGuns();
}

// A weapon's pool at its limit leaves that weapon out for this drive.
void MechGunController::MountLauncher() {
    if (!LauncherPrefab || !currentMech || !currentMech->LauncherPoint1)
        return;
    const Ref<RangeWeaponProjectile> launcher = PoolManager::Instance().TryGetFromPool(LauncherPrefab);
    if (!launcher)
        return;
    rangeWeaponProjectile = launcher;
    engine::Transform& at = launcher->transform();
    // The launcher goes beside LauncherPoint1, under the same parent, and takes that point as its
    // muzzle. The guns instead sit directly under their points, and their muzzles are left as they
    // are.
    at.SetParent(currentMech->LauncherPoint1->parent());
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    launcher->Muzzle = currentMech->LauncherPoint1;
    launcher->Init();
    // A pooled launcher may still carry a handler from an earlier drive; adding without clearing
    // could run the sound, the effect and the recharge twice for one shot.
    launcher->PerformAttackEvent.Clear();
    const Ref<MechGunController> self(this);
    launcher->PerformAttackEvent.Add([self](Ref<Weapon> weapon) {
        if (self)
            self->WeaponAttackEvent(weapon);
    });
}

// An empty result means no prefab, no such point on this mech or a pool that gave nothing. The
// volley, the binding and DeInit all accept an empty gun.
Ref<RangedWeapon> MechGunController::MountGun(const Ref<engine::Transform>& point) {
    if (!RangedWeaponPrefab || !point)
        return nullptr;
    const Ref<RangedWeapon> gun = PoolManager::Instance().TryGetFromPool(RangedWeaponPrefab);
    if (!gun)
        return nullptr;
    engine::Transform& at = gun->transform();
    at.SetParent(point);
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    gun->Init();
    const Ref<MechGunController> self(this);
    gun->InflictDamageEvent.Clear();
    gun->InflictDamageEvent.Add([self](Ref<Weapon> weapon, Ref<HitEntity> owner, Ref<HitEntity> victim,
                                       Vector3 hitPos, Vector3 hitVector, float defenceReduction) {
        if (self)
            self->InflictDamageEvent(weapon, owner, victim, hitPos, hitVector, defenceReduction);
    });
    gun->SetScatterCalculateFromMuzzle();
    return gun;
}

void MechGunController::MountGuns() {
    if (!currentMech)
        return;
    rangedWeapon1 = MountGun(currentMech->LasergunPoint1);
    rangedWeapon2 = MountGun(currentMech->LasergunPoint2);
    // Both guns are stored before this check, so a mech without the first can still fire the
    // second.
    if (!rangedWeapon1)
        return;
    rangedWeapon1->PerformAttackEvent.Clear();
    const Ref<MechGunController> self(this);
    rangedWeapon1->PerformAttackEvent.Add([self](Ref<Weapon> weapon) {
        if (self)
            self->OverallWeaponAttackEvent(weapon);
    });
}

Ref<HitEntity> MechGunController::Driver() const {
    return vehStatus ? vehStatus->GetVehicleDriver() : nullptr;
}

// A weapon takes its owner from the objects above it when it starts, and judges by that owner whether its
// shots are the player's (the alarm they raise, the stock they draw on). The driver's seat is made only
// after the mech has taken its weapons, so each weapon starts again under the seat once there is one, and
// goes back to its mounting point.
void MechGunController::BindOwner(const Ref<HitEntity>& driver) {
    // Set even for an empty driver, so that an empty seat is bound once and not again on every
    // frame.
    ownerBound = true;
    boundDriver = driver;
    for (RangedWeapon* weapon :
         {static_cast<RangedWeapon*>(rangeWeaponProjectile.Get()), rangedWeapon1.Get(), rangedWeapon2.Get()}) {
        if (weapon == nullptr)
            continue;
        if (driver)
            RestartUnder(*weapon, driver);
        weapon->SetWeaponOwner(driver);
    }
}

void MechGunController::RestartUnder(RangedWeapon& weapon, const Ref<HitEntity>& driver) {
    engine::Transform& at = weapon.transform();
    // Read before the reparenting below, which would otherwise lose the way back.
    const Ref<engine::Transform> mount = at.parent();
    at.SetParent(engine::MakeRef(driver->transform()), false);
    weapon.Init();
    at.SetParent(mount, false);
    // Zeroed as at mounting, so that the detour under the seat cannot leave the weapon shifted off
    // its mount.
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
}

void MechGunController::Update() {
    if (!currentMech)
        return;
    const Ref<HitEntity> driver = Driver();
    // Compared on every frame because the seat can change hands while the weapons stay mounted. It
    // comes before the buttons, so a new driver's first shot already counts as his.
    if (!ownerBound || driver != boundDriver)
        BindOwner(driver);
    if (Controls::GetButton(SecondWeaponShootStateName))
        LauncherShot(driver);
    if (Controls::GetButton(FirstWeaponShootStateName))
        GunVolley(driver);
    if (RechargeIndicator && rangeWeaponProjectile)
        RechargeIndicator->SetFillAmount(std::clamp(rangeWeaponProjectile->GetRechargeStatus(), 0.0f, 1.0f));
}

// The launcher ignores the permitted cone.
void MechGunController::LauncherShot(const Ref<HitEntity>& driver) {
    RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get();
    TargetManager* targeting = TargetManager::Instance();
    // A shot the launcher would refuse needs no aim.
    if (launcher == nullptr || targeting == nullptr || launcher->IsOnCooldown() || launcher->IsRecharging)
        return;
    const TargetManager::ShotWeapon weapon{launcher->Muzzle, launcher->AttackDistance, launcher->IgnoreMuzzleDirection};
    Vector3 direction;
    const Character::CharacterController::CastResult& cast = targeting->ShootFromCamera(
        driver, launcher->GetScatterVector(), direction, launcher->AttackDistance, &weapon, false);
    // The aim yields two things: what it hit, which a homing missile needs, and the direction,
    // which a plain projectile needs.
    const Ref<HitEntity> hitEntity = cast.HitEntity;
    const Vector3 hitPosition = cast.HitPosition;
    const bool homing = launcher->Projectile && launcher->Projectile->GetComponent<Weapons::HomingProjectile>();
    if (homing)
        HomingMissileLaunch(hitEntity, hitPosition);
    else
        launcher->Attack(driver, direction);
}

// Follows the entity under the aim if there is one and otherwise heads for the point, so a missile
// aimed at no entity still has a destination. The driver is looked up again because the method is
// public and does not receive him.
void MechGunController::HomingMissileLaunch(const Ref<HitEntity>& hitEntity, const Vector3& targetPosition) {
    if (!rangeWeaponProjectile)
        return;
    const Ref<HitEntity> driver = Driver();
    if (hitEntity)
        rangeWeaponProjectile->HomingAttack(driver, hitEntity);
    else
        rangeWeaponProjectile->HomingAttack(driver, targetPosition);
}

// Each gun is judged by itself, so one that is still on cooldown or refused by the cone does not
// hold back the other.
void MechGunController::GunVolley(const Ref<HitEntity>& driver) {
    for (const Ref<RangedWeapon>& gun : {rangedWeapon1, rangedWeapon2}) {
        if (gun)
            ShootGun(*gun, driver);
    }
}

// Takes the launcher's path with the permitted cone added between aim and attack. The aim is
// worked out afresh for each gun, because muzzle, reach and scatter belong to the gun.
void MechGunController::ShootGun(RangedWeapon& gun, const Ref<HitEntity>& driver) {
    TargetManager* targeting = TargetManager::Instance();
    if (targeting == nullptr || gun.IsOnCooldown() || gun.IsRecharging)
        return;
    const TargetManager::ShotWeapon weapon{gun.Muzzle, gun.AttackDistance, gun.IgnoreMuzzleDirection};
    Vector3 direction;
    targeting->ShootFromCamera(driver, gun.GetScatterVector(), direction, gun.AttackDistance, &weapon, false);
    if (DirectionPermittedForShooting(direction))
        gun.Attack(driver, direction);
}

// The cone opens against the mech's forward axis. With that axis at (0, 0, 1) and a limit of 25, a
// shot along (0, 0, -1) has dot -1 and sine 0, so its angle of 0 passes. A level shot turned 30
// degrees from there has dot -0.87 and a sine of 0.5 or -0.5, and its 30 degrees fall outside the
// limit.
bool MechGunController::DirectionPermittedForShooting(const Vector3& shootingDirection) const {
    if (!LimitedShotDirections)
        return true;
    if (!currentMech)
        return false;
    const Vector3 n = shootingDirection.normalized();
    const Vector3 f = currentMech->transform().forward();
    // The sine alone cannot tell the two ends of the axis apart: a shot along forward would also
    // give an angle of 0. This test removes it first; a dot of -0.2 lies about 101.5 degrees off
    // the axis.
    if (Vector3::Dot(f, n) > BackwardShotDot)
        return false;
    // The y part of the cross product measures the sideways turn, so with a level mech, pitching a
    // shot from the cone's middle leaves the angle at 0. The clamp is there because rounding can
    // push the value just past 1, where asin returns NaN.
    const float sine = std::clamp(Vector3::Cross(n, f).y, -1.0f, 1.0f);
    const float a = std::asin(sine) * engine::Mathf::Rad2Deg;
    const float limit = static_cast<float>(PermittedAngleForShooting);
    return a >= -limit && a <= limit;
}

// Works from the mounted launcher and not from the argument, so a call after DeInit does nothing.
// A missing sound or effect manager skips its own part, and the recharge starts regardless.
void MechGunController::WeaponAttackEvent(const Ref<Weapon>& /*weapon*/) {
    RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get();
    if (launcher == nullptr)
        return;
    if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(launcher->transform().position(), launcher->SoundAttack, nullptr);
    if (Weapons::WeaponManager* manager = Weapons::WeaponManager::Instance())
        manager->StartShootSFX(engine::MakeRef(launcher->transform()), launcher->ShotSfx);
    launcher->RechargeCall();
}

void MechGunController::OverallWeaponAttackEvent(const Ref<Weapon>& weapon) {
    if (weapon)
        weapon->PlayAttackSound(audioSource.Get());
}

void MechGunController::InflictDamageEvent(const Ref<Weapon>& weapon, const Ref<HitEntity>& owner,
                                           const Ref<HitEntity>& victim, const Vector3& hitPos,
                                           const Vector3& hitVector, float defenceReduction) {
    if (victim && weapon)
        victim->OnHit(DamageType::Bullet, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void MechGunController::ReturnWeapon(Ref<RangedWeapon> weapon) {
    if (!weapon)
        return;
    // Shut down before it is handed over, since the pool may give the weapon to someone else
    // afterwards.
    weapon->DeInit();
    PoolManager::Instance().ReturnToPool(weapon);
}

// Copes with a partly armed mech, as ReturnWeapon skips empty references. Clearing them makes a
// second call harmless, and the cleared currentMech stops Update.
void MechGunController::DeInit() {
    ReturnWeapon(rangedWeapon1);
    ReturnWeapon(rangedWeapon2);
    ReturnWeapon(rangeWeaponProjectile);
    rangedWeapon1 = nullptr;
    rangedWeapon2 = nullptr;
    rangeWeaponProjectile = nullptr;
    currentMech = nullptr;
    vehStatus = nullptr;
    boundDriver = nullptr;
    ownerBound = false;
}

}  // namespace Game::Mech
