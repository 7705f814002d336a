/*
 * Flies a physical projectile from launch to its return to the pool. Init stores the shot's
 * values, attaches an optional trail and starts the sweep; from then on a hit found by the sweep
 * in FixedUpdate or by a collision callback ends in OnContact, which deals the direct damage and
 * calls onHit. Running out of flight time goes straight to onHit. The flying flag is shared by all
 * these routes and makes sure that one flight ends in a single explosion.
 */
#include "game/weapons/projectiles/BallisticProjectile.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/PlayerWeaponStats.h"

namespace Game::Weapons {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::PoolEventProcessor;
using GlobalComponent::PoolManager;

BallisticProjectile::BallisticProjectile(const BallisticProjectile& other)
    : Projectile(other),
      DetachedTrail(other.DetachedTrail),
      DetachedTrailLifeTime(other.DetachedTrailLifeTime),
      rigidBody(other.rigidBody) {}

void BallisticProjectile::Init(const Ref<HitEntity>& owner, float explosionMaxDamage, float projectileDamage,
                               ::DamageType damageType, float damageReduction) {
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    // Passing -1 keeps the value the projectile already has.
    if (explosionMaxDamage != -1.0f)
        ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != -1.0f)
        ProjectileDamage = projectileDamage;
    // The player's multipliers go on working copies, so a reused projectile does not compound
    // them: 100 at 1.5 gives 150 on each launch, not 225 on the second.
    finalExplosionDamage = ExplosionDamage;
    finalExplosionForce = ExplosionForce;
    if (owner.As<Character::CharacterController::Player>()) {
        finalExplosionDamage *= PlayerWeaponStats::ExplosionDamageMult();
        finalExplosionForce *= PlayerWeaponStats::ExplosionForceMult();
    }
    if (!rigidBody)
        rigidBody = GetComponent<engine::physics::Rigidbody>();
    ShowTrail(true);
    if (DetachedTrail)
        AttachDetachedTrail();
    flying = true;
    StartSweep();
}

void BallisticProjectile::AttachDetachedTrail() {
    auto& pool = PoolManager::Instance();
    const Ref<GameObject> trail = pool.TryGetFromPool(DetachedTrail);
    // With no trail to be had from the pool, the projectile flies on without one.
    if (!trail)
        return;
    trail->transform().SetParent(Ref<engine::Transform>(transform()), false);
    trail->transform().SetLocalPosition(Vector3::zero());
    trail->transform().SetLocalRotation(engine::Quaternion::identity());
    const auto emitters = trail->GetComponentsInChildren<engine::render::ParticleEmitter>();
    for (const auto& emitter : emitters)
        emitter->emit = true;
    const float lifeTime = DetachedTrailLifeTime;
    // Before the projectile goes back to the pool, the trail is unparented in place and stops
    // emitting, so its remaining particles can die out during the delay before its own return. The
    // lifetime is copied into a local so that the callback does not hold on to this object.
    pool.AddBeforeReturnEvent(
        Ref<GameObject>(gameObject()),
        PoolEventProcessor::PoolEvent::Lambda([trail, lifeTime](const Ref<GameObject>&) {
            if (!trail)
                return;
            trail->transform().SetParent(nullptr, true);
            for (const auto& emitter : trail->GetComponentsInChildren<engine::render::ParticleEmitter>())
                emitter->emit = false;
            PoolManager::Instance().ReturnToPoolWithDelay(trail, lifeTime);
        }));
}

void BallisticProjectile::FixedUpdate() {
    if (!flying)
        return;
    engine::physics::RaycastHit hit;
    if (Sweep(currentOwner, hit)) {
        // Moved 0.01 off the surface along its normal, so that the explosion does not start
        // exactly on or inside what was hit.
        transform().SetPosition(hit.point + hit.normal * 0.01f);
        OnContact(hit.collider, hit.point, hit.normal);
        return;
    }
    if (FlightTimeOver())
        onHit();
}

void BallisticProjectile::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (collision.contacts.empty())
        return;
    OnContact(collision.collider, collision.contacts.front().point, collision.contacts.front().normal);
}

void BallisticProjectile::OnContact(const Ref<engine::physics::Collider>& other, const Vector3& point,
                                    const Vector3& normal) {
    // The sweep and the physics callback can both report the same impact; after the first has
    // ended the flight, the second stops here.
    if (!flying || !other)
        return;
    if (currentOwner && other == currentOwner->MainCollider)
        return;
    if (const Ref<HitEntity> entity = other->gameObject().GetComponent<HitEntity>())
        entity->OnHit(HitDamageType, currentOwner, ProjectileDamage, point, normal, DefenceIgnorance);
    onHit();
}

void BallisticProjectile::onHit() {
    if (!flying)
        return;
    // Has to come before DeInit, which clears the owner credited with the explosion.
    SetOffExplosion(currentOwner, finalExplosionDamage, finalExplosionForce, false);
    DeInit();
}

void BallisticProjectile::DeInit() {
    flying = false;
    ShowTrail(false);
    if (rigidBody) {
        // Motion is cleared so that the next launch from the pool does not inherit this flight's
        // speed or spin.
        rigidBody->SetVelocity(Vector3::zero());
        rigidBody->SetAngularVelocity(Vector3::zero());
    }
    currentOwner = nullptr;
    ReturnToPool();
}

}  // namespace Game::Weapons
