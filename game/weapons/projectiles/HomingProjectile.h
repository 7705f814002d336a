#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/projectiles/Projectile.h"

namespace Game::Weapons {

// A missile that steers itself: first to a point in front of its launcher, then to a target body (re-aimed
// every step) or a target point, and explodes on contact. A plain launcher fires it unguided instead, and
// the launch impulse and physics carry it.
class HomingProjectile : public Projectile {
    ENGINE_COMPONENT(HomingProjectile)

public:
    // Its collider waits this far from the launch point in unguided flight, clear of the launcher.
    static constexpr float SimpleColliderDistance = 1.2f;

    HomingProjectile() = default;
    // Designer values only: the flight belongs to each shot.
    HomingProjectile(const HomingProjectile& other);

    // The first waypoint, in the launcher's right, up and forward axes from the launch point.
    engine::Vector3 FirstPoint;
    // Metres per second along each leg.
    float Speed = 10.0f;
    // Metres travelled on the current leg.
    float homingStep = 0.0f;
    engine::Ref<engine::physics::Rigidbody> rigidbody;
    engine::Ref<HitEntity> currentOwner;
    engine::Vector3 currentTargetPos;
    engine::Vector3 endPosition;
    engine::Vector3 startPosition;
    engine::Ref<HitEntity> currentTarget;
    bool homingToFirstPos = false;
    bool homingToTarget = false;
    bool haveTarget = false;
    bool havePosition = false;
    engine::Ref<engine::physics::SphereCollider> sphereCollider;
    bool isSimple = false;

    void onHit() override;
    using Projectile::Init;
    // Unguided flight.
    void Init(const engine::Ref<HitEntity>& owner, float explosionMaxDamage, float projectileDamage,
              ::DamageType damageType, float damageReduction) override;
    void Init(const engine::Vector3& targetPosition, const engine::Ref<HitEntity>& owner,
              float explosionMaxDamage, float projectileDamage, ::DamageType damageType, float damageReduction);
    // A body part's hits count for its body: the missile homes on the body.
    void Init(const engine::Ref<HitEntity>& target, const engine::Ref<HitEntity>& owner,
              float explosionMaxDamage, float projectileDamage, ::DamageType damageType, float damageReduction);
    void DeInit() override;
    void OnContact(const engine::Ref<engine::physics::Collider>& other, const engine::Vector3& point,
                   const engine::Vector3& normal);

    bool Flying() const { return flying; }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    void StartFlight(const engine::Ref<HitEntity>& owner, ::DamageType damageType, float damageReduction);
    void StartHoming(float explosionMaxDamage, float projectileDamage);
    void SetColliderEnabled(bool enabled);
    void HomeToFirstPoint(float step);
    void HomeToTarget(float step);
    void HomeToPoint(float step);
    // Past the target point the missile is no longer steered: physics carries it on along its last leg
    // until it meets something.
    void ReleaseToPhysics();
    bool TargetGone() const;
    void Face(const engine::Vector3& point);

    bool flying = false;
    bool colliderEnabled = false;
};

}  // namespace Game::Weapons
