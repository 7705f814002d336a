/*
 * Turns an attack into a pooled projectile leaving the muzzle. The public attacks first ask
 * PrepareAttack, then hand over to Launch for a shot pushed by physics or to LaunchHoming for one
 * that steers itself; both get the shot from TakeProjectile and finish with the shoot alarm. The
 * camera attack works out its aim first and picks between the two by the projectile's template.
 */
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/render/Camera.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/projectiles/HomingProjectile.h"
#include "game/weapons/projectiles/Projectile.h"

namespace Game::Weapons {

using Character::CharacterController::CastResult;
using Character::CharacterController::TargetManager;
using Character::CharacterController::TargetType;
using engine::Ref;
using engine::Vector3;

namespace {

// Where a camera shot that met nothing is aimed: this far along it from the camera.
constexpr float kSkyAimDistance = 100.0f;

}  // namespace

bool RangeWeaponProjectile::LaunchesHoming() const {
    return Projectile && Projectile->GetComponent<HomingProjectile>();
}

Vector3 RangeWeaponProjectile::CarrierVelocity() const {
    return BaseRigidbody ? BaseRigidbody->velocity() : Vector3::zero();
}

Ref<Weapons::Projectile> RangeWeaponProjectile::TakeProjectile() const {
    if (!Projectile || !Muzzle)
        return nullptr;
    // The shot is spent; a launcher whose pool is full launches nothing rather than stopping the game.
    const Ref<engine::GameObject> shot = GlobalComponent::PoolManager::Instance().TryGetFromPool(Projectile);
    if (!shot)
        return nullptr;
    // Placed before the caller runs Init, which reads the launch point and axes from the
    // transform. Below, Weapons::Projectile has to be qualified because the field Projectile hides
    // the class name in here.
    shot->transform().SetPositionAndRotation(Muzzle->position(), Muzzle->rotation());
    return shot->GetComponent<Weapons::Projectile>();
}

void RangeWeaponProjectile::Attack(const Ref<HitEntity>& owner) {
    if (!PrepareAttack())
        return;
    TargetManager* targeting = TargetManager::Instance();
    if (!targeting || !targeting->Camera || !Muzzle)
        return;
    TargetManager::ShotWeapon shot;
    shot.Muzzle = Muzzle;
    shot.AttackDistance = AttackDistance;
    shot.IgnoreMuzzleDirection = IgnoreMuzzleDirection;
    Vector3 shotDirection;
    const CastResult& result =
        targeting->ShootFromCamera(owner, GetScatterVector(), shotDirection, AttackDistance, &shot, true);
    // With the camera at (0, 2, 0) looking along (0, 0, 1), a shot that met nothing is aimed at
    // (0, 2, 100).
    const Vector3 aim = result.TargetObject
                            ? result.HitPosition
                            : targeting->Camera->transform().position() + shotDirection * kSkyAimDistance;
    const Ref<HitEntity> victim = result.TargetType == TargetType::Enemy ? result.HitEntity : nullptr;
    // Goes to LaunchHoming and not HomingAttack, which would run PrepareAttack a second time for
    // the same shot.
    if (LaunchesHoming()) {
        if (victim)
            LaunchHoming(owner, victim);
        else
            LaunchHoming(owner, aim);
        return;
    }
    // The muzzle is not where the camera is, so the aim can lie behind it: with the muzzle at z =
    // 1 facing +z and the aim at z = 0.4, the launch would point backwards. The camera's shot
    // direction is used then.
    Vector3 launch = aim - Muzzle->position();
    if (Vector3::Dot(launch, Muzzle->forward()) < 0.0f)
        launch = shotDirection;
    Launch(owner, launch);
}

void RangeWeaponProjectile::Attack(const Ref<HitEntity>& owner, const Vector3& direction) {
    if (!PrepareAttack())
        return;
    Launch(owner, direction);
}

void RangeWeaponProjectile::Launch(const Ref<HitEntity>& owner, const Vector3& direction) {
    const Ref<Weapons::Projectile> shot = TakeProjectile();
    if (shot) {
        if (const auto body = shot->GetComponent<engine::physics::Rigidbody>()) {
            // Normalizing keeps the distance to the aim out of the speed. A direction of (0, 0,
            // 20) with a CurveRate of 0.1 and a rate of 50 gives (0, 5, 50), to which the
            // carrier's velocity is added.
            const Vector3 change =
                (direction.normalized() + Vector3::up() * CurveRate) * ProjectileSpeedRate + CarrierVelocity();
            body->AddForce(change, engine::physics::ForceMode::VelocityChange);
        }
        shot->Init(WeaponOwner(), -1.0f, Damage, WeaponDamageType, DefenceIgnorence);
    }
    // Raised even when no projectile could be taken.
    OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(const Ref<HitEntity>& owner, const Vector3& targetPosition) {
    if (!PrepareAttack())
        return;
    LaunchHoming(owner, targetPosition);
}

void RangeWeaponProjectile::HomingAttack(const Ref<HitEntity>& owner, const Ref<HitEntity>& target) {
    if (!PrepareAttack() || owner == target)
        return;
    LaunchHoming(owner, target);
}

void RangeWeaponProjectile::LaunchHoming(const Ref<HitEntity>& owner, const Vector3& targetPosition) {
    if (const Ref<Weapons::Projectile> shot = TakeProjectile()) {
        if (const auto missile = shot.As<HomingProjectile>())
            missile->Init(targetPosition, WeaponOwner(), -1.0f, Damage, WeaponDamageType, DefenceIgnorence);
    }
    OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::LaunchHoming(const Ref<HitEntity>& owner, const Ref<HitEntity>& target) {
    if (const Ref<Weapons::Projectile> shot = TakeProjectile()) {
        if (const auto missile = shot.As<HomingProjectile>())
            missile->Init(target, WeaponOwner(), -1.0f, Damage, WeaponDamageType, DefenceIgnorence);
    }
    OnShootAlarm(owner, target);
}

}  // namespace Game::Weapons
