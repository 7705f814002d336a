#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/projectiles/Projectile.h"

namespace Game::Weapons {

// A projectile that flies under physics, pushed once by its launcher, and explodes on its first contact.
// The player's stats raise the explosions of the player's own shots.
class BallisticProjectile : public Projectile {
    ENGINE_COMPONENT(BallisticProjectile)

public:
    BallisticProjectile() = default;
    // Designer values only: the owner and the flight belong to each shot.
    BallisticProjectile(const BallisticProjectile& other);

    // A pooled trail emitter that lingers after the projectile went back to its pool.
    engine::Ref<engine::GameObject> DetachedTrail;
    float DetachedTrailLifeTime = 2.0f;
    engine::Ref<engine::physics::Rigidbody> rigidBody;
    engine::Ref<HitEntity> currentOwner;
    float finalExplosionDamage = 0.0f;
    float finalExplosionForce = 0.0f;

    void onHit() override;
    using Projectile::Init;
    void Init(const engine::Ref<HitEntity>& owner, float explosionMaxDamage, float projectileDamage,
              ::DamageType damageType, float damageReduction) override;
    void DeInit() override;
    // What a contact with the collider at that point does; area projectiles do more.
    virtual void OnContact(const engine::Ref<engine::physics::Collider>& other, const engine::Vector3& point,
                           const engine::Vector3& normal);

    bool Flying() const { return flying; }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    void AttachDetachedTrail();

    bool flying = false;
};

}  // namespace Game::Weapons
