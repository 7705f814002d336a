/*
 * Gives projectiles their shared flight services: the sweep for contacts between steps, the flight
 * clock, the trail, the explosion and the way back to the pool. A subclass calls StartSweep at
 * launch, then in each step either Sweep or, while it may not hit yet, SkipSweep. Both keep
 * lastPosition current, so the next sweep covers just the stretch flown since.
 */
#include "game/weapons/projectiles/Projectile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/explosions/Explosion.h"

namespace Game::Weapons {

using engine::Ref;
using engine::Vector3;
using engine::physics::Physics;
using engine::physics::QueryTriggerInteraction;
using engine::physics::RaycastHit;

namespace {

// Without a sphere of its own a projectile sweeps a thin one.
constexpr float kDefaultSweepRadius = 0.05f;

}  // namespace

// A pooled shot still holds the position and time of its previous flight, so both are set anew for
// each launch.
void Projectile::StartSweep() {
    lastPosition = transform().position();
    launchTime = engine::Time::time();
}

void Projectile::SkipSweep() {
    lastPosition = transform().position();
}

bool Projectile::FlightTimeOver() const {
    return engine::Time::time() - launchTime >= MaxFlightTime;
}

float Projectile::SweepRadius() const {
    const Ref<engine::physics::SphereCollider> sphere = GetComponent<engine::physics::SphereCollider>();
    if (!sphere)
        return kDefaultSweepRadius;
    const Vector3 scale = transform().lossyScale();
    // The largest axis counts, so a radius of 0.1 under a scale of (1, 2, 1) sweeps 0.2.
    return sphere->radius * std::max({scale.x, scale.y, scale.z});
}

bool Projectile::IsOwn(const engine::physics::Collider& collider, const Ref<HitEntity>& owner) const {
    const engine::Transform& other = collider.transform();
    if (&other == &transform() || other.IsChildOf(transform()))
        return true;
    return owner && (&other == &owner->transform() || other.IsChildOf(owner->transform()));
}

bool Projectile::Sweep(const Ref<HitEntity>& owner, RaycastHit& hit) {
    const Vector3 from = lastPosition;
    const Vector3 way = transform().position() - from;
    // Moved up before any return, so that no stretch is swept twice.
    lastPosition = transform().position();
    const float length = way.magnitude();
    // A projectile that has not moved has no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return false;
    const Vector3 direction = way / length;
    const float radius = SweepRadius();
    if (!Physics::SphereCast(from, radius, direction, hit, length, Physics::kDefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore))
        return false;
    if (hit.collider && !IsOwn(*hit.collider, owner))
        return true;
    // The owner stands in the way only as the shot leaves it: look past it.
    float nearest = std::numeric_limits<float>::infinity();
    bool found = false;
    // The nearest foreign collider is picked by distance, without relying on the order of the
    // results: with the owner at 0.2, a wall at 1.5 and a crate at 0.9, the crate wins. When
    // nothing is found, hit may still hold the owner's collider, so callers read it only after
    // true.
    for (const RaycastHit& each : Physics::SphereCastAll(from, radius, direction, length,
                                                         Physics::kDefaultRaycastLayers,
                                                         QueryTriggerInteraction::Ignore)) {
        if (each.collider && !IsOwn(*each.collider, owner) && each.distance < nearest) {
            nearest = each.distance;
            hit = each;
            found = true;
        }
    }
    return found;
}

void Projectile::ShowTrail(bool show) const {
    if (Trail && Trail->activeSelf() != show)
        Trail->SetActive(show);
}

void Projectile::SetOffExplosion(const Ref<HitEntity>& owner, float damage, float force, bool ownForce) const {
    const Ref<Effects::Explosion> blast = Effects::Explosion::Take(ExplosionPrefab, transform().position());
    if (!blast)
        return;
    // With ownForce the force argument is not passed on at all, so its value does not matter.
    if (ownForce)
        blast->Init(owner, damage, ExplosionRange, {});
    else
        blast->Init(owner, damage, ExplosionRange, force, {});
}

void Projectile::ReturnToPool() {
    GlobalComponent::PoolManager::Instance().ReturnToPool(Ref<engine::GameObject>(gameObject()));
}

}  // namespace Game::Weapons
