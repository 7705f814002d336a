#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

class Projectile;

// A launcher: a ranged weapon with all of its state, cooldown and ammunition rules, that sends a pooled
// projectile from its muzzle instead of casting a ray. A homing missile in the player's hands homes on the
// body under the crosshair, or on the point there.
class RangeWeaponProjectile : public RangedWeapon {
    ENGINE_COMPONENT(RangeWeaponProjectile)

public:
    RangeWeaponProjectile() = default;
    RangeWeaponProjectile(const RangeWeaponProjectile&) = default;

    // The template of the projectile it launches.
    engine::Ref<engine::GameObject> Projectile;
    // Metres per second of the launch.
    float ProjectileSpeedRate = 50.0f;
    // The upward bias of the launch direction.
    float CurveRate = 0.0f;
    // The carrier whose velocity the launch adds; may be none.
    engine::Ref<engine::physics::Rigidbody> BaseRigidbody;

    using RangedWeapon::Attack;
    void Attack(const engine::Ref<HitEntity>& owner) override;
    void Attack(const engine::Ref<HitEntity>& owner, const engine::Vector3& direction) override;
    void HomingAttack(const engine::Ref<HitEntity>& owner, const engine::Vector3& targetPosition);
    void HomingAttack(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>& target);

    // Whether its projectile steers itself.
    bool LaunchesHoming() const;

private:
    engine::Vector3 CarrierVelocity() const;
    // A projectile at the muzzle, none when its pool has no room.
    engine::Ref<Weapons::Projectile> TakeProjectile() const;
    void Launch(const engine::Ref<HitEntity>& owner, const engine::Vector3& direction);
    void LaunchHoming(const engine::Ref<HitEntity>& owner, const engine::Vector3& targetPosition);
    void LaunchHoming(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>& target);
};

}  // namespace Game::Weapons
