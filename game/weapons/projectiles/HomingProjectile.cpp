/*
 * Moves a pooled missile either unguided, on the velocity its launcher gave it, or homing in two
 * legs: to a waypoint, then to a body or a fixed point. An Init overload sets the mode flags, and
 * FixedUpdate acts on them, looking for a contact first and moving the missile afterwards. Both
 * legs share startPosition and homingStep, which must restart together. A contact or the end of
 * the flight time leads to onHit, which explodes and calls DeInit; the next Init counts on the
 * flags DeInit cleared.
 */
#include "game/weapons/projectiles/HomingProjectile.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollStatus.h"

namespace Game::Weapons {

using engine::Ref;
using engine::Vector3;

namespace {

// Within this of the first waypoint the first leg ends.
constexpr float kFirstPointReach = 0.1f;
// Within this of the target point the steering ends.
constexpr float kEndPointReach = 0.01f;

// The fraction of a leg of that length covered after `travelled` metres; a leg of no length is covered.
float LegFraction(float travelled, float length) {
    // Three of twelve metres give 0.25; fifteen of twelve are capped at 1, so a step that
    // overshoots lands exactly on the end of the leg.
    return length > 0.0f ? std::min(travelled / length, 1.0f) : 1.0f;
}

}  // namespace

HomingProjectile::HomingProjectile(const HomingProjectile& other)
    : Projectile(other),
      FirstPoint(other.FirstPoint),
      Speed(other.Speed),
      rigidbody(other.rigidbody),
      sphereCollider(other.sphereCollider) {}

// The shot must already stand at the muzzle, because the launch point and the start of the sweep
// are read from the transform here. Contacts stay off at first, so that the missile leaves its
// launcher without hitting it.
void HomingProjectile::StartFlight(const Ref<HitEntity>& owner, ::DamageType damageType, float damageReduction) {
    if (!rigidbody)
        rigidbody = GetComponent<engine::physics::Rigidbody>();
    if (!sphereCollider)
        sphereCollider = GetComponent<engine::physics::SphereCollider>();
    ShowTrail(true);
    startPosition = transform().position();
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    flying = true;
    SetColliderEnabled(false);
    StartSweep();
}

void HomingProjectile::StartHoming(float explosionMaxDamage, float projectileDamage) {
    if (explosionMaxDamage != -1.0f)
        ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != -1.0f)
        ProjectileDamage = projectileDamage;
    const engine::Transform& self = transform();
    // Measured along the missile's axes at launch and fixed in the world from then on: a
    // FirstPoint of (0, 1, 3) lies one metre up and three ahead.
    currentTargetPos = self.position() + self.right() * FirstPoint.x + self.up() * FirstPoint.y +
                       self.forward() * FirstPoint.z;
    homingStep = 0.0f;
    homingToFirstPos = true;
    // Homing writes the position itself, so leftover speed or gravity would pull the missile off
    // its leg.
    if (rigidbody) {
        rigidbody->useGravity = false;
        rigidbody->SetVelocity(Vector3::zero());
    }
}

// Leaves the velocity alone, since RangeWeaponProjectile::Launch pushes the body before it calls
// Init. With isSimple set, FixedUpdate returns before the homing legs.
void HomingProjectile::Init(const Ref<HitEntity>& owner, float /*explosionMaxDamage*/, float projectileDamage,
                            ::DamageType damageType, float damageReduction) {
    StartFlight(owner, damageType, damageReduction);
    ProjectileDamage = projectileDamage;
    currentTargetPos = transform().position() + FirstPoint;
    isSimple = true;
    havePosition = true;
    homingToFirstPos = true;
    homingStep = 0.0f;
}

void HomingProjectile::Init(const Vector3& targetPosition, const Ref<HitEntity>& owner, float explosionMaxDamage,
                            float projectileDamage, ::DamageType damageType, float damageReduction) {
    StartFlight(owner, damageType, damageReduction);
    StartHoming(explosionMaxDamage, projectileDamage);
    endPosition = targetPosition;
    havePosition = true;
}

void HomingProjectile::Init(const Ref<HitEntity>& target, const Ref<HitEntity>& owner, float explosionMaxDamage,
                            float projectileDamage, ::DamageType damageType, float damageReduction) {
    StartFlight(owner, damageType, damageReduction);
    StartHoming(explosionMaxDamage, projectileDamage);
    Ref<HitEntity> body = target;
    if (const auto part = target.As<Enemy::RagdollDamageReciever>(); part && part->RdStatus)
        body = part->RdStatus;
    currentTarget = body;
    haveTarget = static_cast<bool>(body);
    // Taken at launch too, so that there is a point to fly on to if the body is gone before the
    // second leg starts.
    if (body)
        endPosition = body->transform().position() + body->NPCShootVectorOffset();
}

void HomingProjectile::SetColliderEnabled(bool enabled) {
    colliderEnabled = enabled;
    if (sphereCollider)
        sphereCollider->SetEnabled(enabled);
}

void HomingProjectile::FixedUpdate() {
    if (!flying)
        return;
    engine::physics::RaycastHit hit;
    // Covers the way since the last step before moving again. The missile is set back to just off
    // the surface because the explosion goes off at its position, which may already be beyond what
    // it hit.
    if (colliderEnabled && Sweep(currentOwner, hit)) {
        transform().SetPosition(hit.point + hit.normal * 0.01f);
        OnContact(hit.collider, hit.point, hit.normal);
        return;
    }
    // Otherwise the first sweep with contacts on would reach all the way back to the launch point.
    if (!colliderEnabled)
        SkipSweep();
    if (FlightTimeOver()) {
        onHit();
        return;
    }
    const float step = engine::Time::fixedDeltaTime() * Speed;
    if (isSimple) {
        if (!colliderEnabled && Vector3::Distance(transform().position(), startPosition) >= SimpleColliderDistance)
            SetColliderEnabled(true);
        return;
    }
    // The step that reaches the waypoint also sets homingToTarget, so the block below starts the
    // second leg within the same step.
    if (homingToFirstPos)
        HomeToFirstPoint(step);
    if (homingToTarget && haveTarget)
        HomeToTarget(step);
    else if (homingToTarget && havePosition)
        HomeToPoint(step);
}

void HomingProjectile::HomeToFirstPoint(float step) {
    homingStep += step;
    const float leg = Vector3::Distance(startPosition, currentTargetPos);
    transform().SetPosition(Vector3::Lerp(startPosition, currentTargetPos, LegFraction(homingStep, leg)));
    Face(currentTargetPos);
    if (Vector3::Distance(transform().position(), currentTargetPos) >= kFirstPointReach)
        return;
    homingToFirstPos = false;
    homingToTarget = true;
    startPosition = transform().position();
    homingStep = 0.0f;
    SetColliderEnabled(true);
    // The missile has moved since FixedUpdate called SkipSweep, so the sweep's start is brought up
    // to the waypoint.
    SkipSweep();
}

bool HomingProjectile::TargetGone() const {
    return !currentTarget || currentTarget->IsDead() || !currentTarget->gameObject().activeInHierarchy();
}

void HomingProjectile::HomeToTarget(float step) {
    // A body that died or went back to its pool no longer marks where it was: the missile flies on to the
    // last point it aimed at.
    if (TargetGone()) {
        haveTarget = false;
        havePosition = true;
        currentTarget = nullptr;
        startPosition = transform().position();
        homingStep = 0.0f;
        HomeToPoint(step);
        return;
    }
    homingStep += step;
    // The place is worked out anew on the line from the leg's start to where the body is now: 5 m
    // travelled is a quarter of a 20 m leg, but a fifth once the body has drawn away to 25 m.
    endPosition = currentTarget->transform().position() + currentTarget->NPCShootVectorOffset();
    const float leg = Vector3::Distance(startPosition, endPosition);
    transform().SetPosition(Vector3::Lerp(startPosition, endPosition, LegFraction(homingStep, leg)));
    Face(endPosition);
}

void HomingProjectile::HomeToPoint(float step) {
    // Turns before moving: once the missile stands on the point there is no direction left to
    // face, and ReleaseToPhysics needs the heading of this leg.
    Face(endPosition);
    homingStep += step;
    const float leg = Vector3::Distance(startPosition, endPosition);
    transform().SetPosition(Vector3::Lerp(startPosition, endPosition, LegFraction(homingStep, leg)));
    if (Vector3::Distance(transform().position(), endPosition) < kEndPointReach) {
        havePosition = false;
        ReleaseToPhysics();
    }
}

void HomingProjectile::ReleaseToPhysics() {
    if (!rigidbody)
        return;
    rigidbody->useGravity = true;
    rigidbody->SetVelocity(transform().forward() * Speed);
}

void HomingProjectile::Face(const Vector3& point) {
    const Vector3 look = point - transform().position();
    if (look.sqrMagnitude() > 0.0f)
        transform().SetRotation(engine::Quaternion::LookRotation(look));
}

void HomingProjectile::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (!colliderEnabled || collision.contacts.empty())
        return;
    OnContact(collision.collider, collision.contacts.front().point, collision.contacts.front().normal);
}

void HomingProjectile::OnContact(const Ref<engine::physics::Collider>& other, const Vector3& point,
                                 const Vector3& normal) {
    // The sweep and the physics callback can both report the same contact; the first one ends the
    // flight and the second stops here.
    if (!flying || !other)
        return;
    // A homing hit always counts as an explosion's, without defence reduction.
    if (const Ref<HitEntity> entity = other->gameObject().GetComponent<HitEntity>())
        entity->OnHit(::DamageType::Explosion, currentOwner, ProjectileDamage, point, normal, 0.0f);
    onHit();
}

void HomingProjectile::onHit() {
    if (!flying)
        return;
    // Has to come before DeInit, which clears the owner that the explosion is given.
    SetOffExplosion(currentOwner, ExplosionDamage, 0.0f, true);
    DeInit();
}

void HomingProjectile::DeInit() {
    flying = false;
    ShowTrail(false);
    if (rigidbody) {
        rigidbody->SetVelocity(Vector3::zero());
        rigidbody->SetAngularVelocity(Vector3::zero());
        rigidbody->useGravity = false;
    }
    SetColliderEnabled(false);
    homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
    currentOwner = nullptr;
    currentTarget = nullptr;
    ReturnToPool();
}

}  // namespace Game::Weapons
