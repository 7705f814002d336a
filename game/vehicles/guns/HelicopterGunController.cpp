/*
 * Arms a helicopter with pooled guns for one flight, fires them on physics steps while their
 * buttons are held, and gives them back afterwards. Init checks the mount points, stores the
 * flight's links and takes the weapons; FixedUpdate then hands a weapon to Shoot, which turns the
 * camera aim into an attack. The weapons report back through their events, which drive damage,
 * sound and the step to the next launch point. DeInit has to come before another Init, since Init
 * overwrites the weapon refs without returning what they hold.
 */
#include "game/vehicles/guns/HelicopterGunController.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Delegate.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/HelicopterControlPanel.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Vehicle {

using Character::CharacterController::TargetManager;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::Controls;
using GlobalComponent::PoolManager;
using Weapons::RangedWeapon;
using Weapons::RangeWeaponProjectile;
using Weapons::Weapon;
using AttackDelegate = engine::Delegate<Weapon::AttackEvent>;
using DamageDelegate = engine::Delegate<Weapon::DamageEvent>;

// Members left out of this list take their in-class defaults, so a copy starts with no weapons, no
// links and launch point 0.
HelicopterGunController::HelicopterGunController(const HelicopterGunController& other)
    : Behaviour(other), MinigunPrefab(other.MinigunPrefab), LauncherPrefab(other.LauncherPrefab) {}

void HelicopterGunController::Awake() {
    audioSource = GetComponent<engine::audio::AudioSource>();
}

// Points are demanded only for the guns that have a template: a helicopter without a launcher may
// have no rocket points at all.
void HelicopterGunController::CheckMounts(const DrivableHelicopter& helicopter) const {
    const std::string& name = helicopter.gameObject().name();
    if (MinigunPrefab && !helicopter.MinigunPoint)
        throw std::runtime_error(name + " DrivableHelicopter is missing MinigunPoint");
    if (!LauncherPrefab)
        return;
    if (helicopter.RocketsPoints.empty())
        throw std::runtime_error(name + " DrivableHelicopter is missing RocketsPoints");
    // Each entry is checked up front because FixedUpdate later dereferences the point at the
    // current index directly.
    for (const Ref<engine::GameObject>& point : helicopter.RocketsPoints) {
        if (!point)
            throw std::runtime_error(name + " DrivableHelicopter has an empty entry in RocketsPoints");
    }
}

void HelicopterGunController::Init(const Ref<DrivableHelicopter>& drivableHelicopter, const Ref<HitEntity>& driver) {
    if (!drivableHelicopter)
        return;
    // Runs before anything is stored or taken, so a throw leaves no weapon out of its pool.
    CheckMounts(*drivableHelicopter);
    launcherPoints = drivableHelicopter->RocketsPoints;
    currentLauncherPointIndex = 0;
    currentHelicopter = drivableHelicopter;
    // While this link is empty FixedUpdate returns at once, so neither gun fires.
    helicopterController = drivableHelicopter->controller.As<HelicopterController>();
    vehStatus = drivableHelicopter->GetVehicleStatus();
    if (MinigunPrefab)
        TakeMinigun(driver);
    if (LauncherPrefab)
        TakeLauncher(driver);
}

namespace {

// Mounted at the point, which becomes its muzzle.
void Mount(Weapons::RangedWeapon& weapon, const Ref<engine::GameObject>& point) {
    // The parent is set before the local pose, because zero position and identity rotation are
    // meant relative to the point.
    engine::Transform& at = weapon.transform();
    at.SetParent(engine::MakeRef(point->transform()));
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    weapon.Muzzle = engine::MakeRef(point->transform());
}

}  // namespace

// At its pool's limit a weapon stays off for this flight.
void HelicopterGunController::TakeMinigun(const Ref<HitEntity>& driver) {
    minigunInstance = PoolManager::Instance().TryGetFromPool(MinigunPrefab);
    if (!minigunInstance)
        return;
    Mount(*minigunInstance, currentHelicopter->MinigunPoint);
    minigunInstance->Init();
    minigunInstance->SetWeaponOwner(driver);
    const Ref<HelicopterGunController> self(this);
    // Only the machine gun gets a damage handler here; the launcher is bound just for its attack
    // event.
    minigunInstance->InflictDamageEvent = DamageDelegate::Bind(self, &HelicopterGunController::OnMinigunDamage);
    minigunInstance->PerformAttackEvent = AttackDelegate::Bind(self, &HelicopterGunController::OnAttackSound);
    minigunInstance->SetScatterCalculateFromMuzzle();
}

void HelicopterGunController::TakeLauncher(const Ref<HitEntity>& driver) {
    launcherInstance = PoolManager::Instance().TryGetFromPool(LauncherPrefab);
    if (!launcherInstance)
        return;
    // The first point matches the index 0 set in Init. Later shots move only the Muzzle ref, while
    // the launcher itself stays parented here. CheckMounts has already ruled out an empty list.
    Mount(*launcherInstance, launcherPoints.front());
    launcherInstance->Init();
    launcherInstance->SetWeaponOwner(driver);
    const Ref<HelicopterGunController> self(this);
    launcherInstance->PerformAttackEvent = AttackDelegate::Bind(self, &HelicopterGunController::OnLauncherAttack);
    launcherInstance->SetScatterCalculateFromMuzzle();
}

void HelicopterGunController::FixedUpdate() {
    // This also holds back the reload indicator, which is not updated while the helicopter stands
    // on the ground.
    if (!helicopterController || !helicopterController->IsInitialized || helicopterController->isGrounded)
        return;
    if (launcherInstance) {
        // Looked up on first use and then kept, also across DeInit.
        if (!shootIndicator)
            shootIndicator = GlobalComponent::HelicopterControlPanel::Instance().ReloadIndicator;
        if (shootIndicator)
            shootIndicator->SetFillAmount(engine::Mathf::Clamp01(launcherInstance->GetRechargeStatus()));
    }
    if (minigunInstance && Controls::GetButton(MinigunShootStateName))
        Shoot(*minigunInstance);
    if (launcherInstance && Controls::GetButton(LauncherShootStateName)) {
        // The muzzle is set before Shoot because the aim starts from it. The index advances in the
        // attack event, not here, so holding the button without an attack keeps the same point.
        launcherInstance->Muzzle = engine::MakeRef(launcherPoints[static_cast<size_t>(currentLauncherPointIndex)]->transform());
        Shoot(*launcherInstance);
    }
}

// Through the crosshair from the weapon's muzzle, but never backwards: a view behind the helicopter fires
// forward, mirrored.
void HelicopterGunController::Shoot(RangedWeapon& weapon) {
    if (!currentHelicopter || !weapon.Muzzle)
        return;
    const engine::Transform& frame = currentHelicopter->transform();
    // The muzzle's own forward is the aim when there is no targeting camera.
    Vector3 direction = weapon.Muzzle->forward();
    TargetManager* targeting = TargetManager::Instance();
    if (targeting && targeting->Camera) {
        TargetManager::ShotWeapon shot{weapon.Muzzle, weapon.AttackDistance, weapon.IgnoreMuzzleDirection};
        targeting->ShootFromCamera(weapon.WeaponOwner(), weapon.ScatterVector(), direction, weapon.AttackDistance, &shot,
                                   false);
    }
    // In the helicopter's frame z points forward, so dropping its sign mirrors a backward aim
    // while keeping its sideways and vertical parts and its length: (0.6, 0, -0.8) becomes (0.6,
    // 0, 0.8). An aim that is already forward is unchanged.
    Vector3 local = frame.InverseTransformDirection(direction);
    local.z = std::abs(local.z);
    weapon.Attack(currentHelicopter->CurrentDriver, frame.TransformDirection(local));
}

// The amount is read from the weapon when the hit is reported, and the owner passed on is the one
// from the event, not the helicopter's current driver.
void HelicopterGunController::OnMinigunDamage(Ref<Weapon> weapon, Ref<HitEntity> owner, Ref<HitEntity> victim,
                                              Vector3 hitPosition, Vector3 hitVector, float defenceReduction) {
    if (!weapon || !victim)
        return;
    victim->OnHit(::DamageType::Bullet, owner, weapon->Damage, hitPosition, hitVector, defenceReduction);
}

// Both guns play through the one audio source that Awake found on this object.
void HelicopterGunController::OnAttackSound(Ref<Weapon> weapon) {
    if (weapon)
        weapon->PlayAttackSound(audioSource.Get());
}

// Steps through the points in a ring: with three of them the index runs 0, 1, 2, 0. This shot's
// muzzle is already set, so the change counts for the next one. The empty check also prevents a
// modulo by zero.
void HelicopterGunController::OnLauncherAttack(Ref<Weapon> weapon) {
    if (!launcherPoints.empty())
        currentLauncherPointIndex = (currentLauncherPointIndex + 1) % static_cast<int32_t>(launcherPoints.size());
    OnAttackSound(weapon);
}

void HelicopterGunController::DeInit() {
    PoolManager& pool = PoolManager::Instance();
    // The launcher is converted to the base weapon ref so that both fit one list; a gun that was
    // never taken is skipped.
    for (const Ref<RangedWeapon>& weapon : {minigunInstance, Ref<RangedWeapon>(launcherInstance)}) {
        if (!weapon)
            continue;
        // The events are cleared before the weapon goes back, or its next user's shots would still
        // call into this controller.
        weapon->InflictDamageEvent.Clear();
        weapon->PerformAttackEvent.Clear();
        weapon->DeInit();
        pool.ReturnToPool(weapon);
    }
    // With the refs empty, a second DeInit has nothing to return to the pool.
    minigunInstance = nullptr;
    launcherInstance = nullptr;
    currentHelicopter = nullptr;
    helicopterController = nullptr;
    vehStatus = nullptr;
    launcherPoints.clear();
    currentLauncherPointIndex = 0;
}

}  // namespace Game::Vehicle
