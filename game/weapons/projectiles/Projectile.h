#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/character/damage/DamageType.h"

class HitEntity;

namespace Game::Weapons {

// A physical shot that a launcher takes from the pool and sends off; it explodes on its first contact and
// goes back to its pool. The physics step has no continuous collision and a projectile moves metres per
// step, so each step it also sweeps the way it went since the last one and takes the first thing there
// (not its owner) as its contact.
class Projectile : public engine::Behaviour {
public:
    // Seconds of flight after which a projectile that met nothing explodes where it is, so that shots into
    // the sky come back to their pool.
    static constexpr float MaxFlightTime = 10.0f;

    engine::Ref<engine::GameObject> ExplosionPrefab;
    // Shown while the projectile flies.
    engine::Ref<engine::GameObject> Trail;
    float ExplosionRange = 0.0f;
    float ExplosionDamage = 0.0f;
    float ExplosionForce = 0.0f;
    // Of the direct hit.
    float ProjectileDamage = 0.0f;
    ::DamageType HitDamageType = ::DamageType::Explosion;
    // The defence reduction of the direct hit.
    float DefenceIgnorance = 0.0f;

    virtual void onHit() = 0;
    void Init(const engine::Ref<HitEntity>& owner) { Init(owner, 0.0f, -1.0f, ::DamageType::Explosion, 0.0f); }
    // -1 for either damage keeps the projectile's own.
    virtual void Init(const engine::Ref<HitEntity>& owner, float explosionMaxDamage, float projectileDamage,
                      ::DamageType damageType, float damageReduction) = 0;
    virtual void DeInit() = 0;

protected:
    Projectile() = default;
    Projectile(const Projectile&) = default;

    // The sweep starts from here and now.
    void StartSweep();
    // Keeps the sweep's start up to date while the projectile may not hit yet.
    void SkipSweep();
    // The first collider on the way since the last step that is neither the owner's nor the projectile's.
    bool Sweep(const engine::Ref<HitEntity>& owner, engine::physics::RaycastHit& hit);
    bool FlightTimeOver() const;
    void ShowTrail(bool show) const;
    // The explosion of the template at the projectile's position; none when the pool has no room.
    void SetOffExplosion(const engine::Ref<HitEntity>& owner, float damage, float force, bool ownForce) const;
    void ReturnToPool();

private:
    bool IsOwn(const engine::physics::Collider& collider, const engine::Ref<HitEntity>& owner) const;
    float SweepRadius() const;

    engine::Vector3 lastPosition;
    float launchTime = 0.0f;
};

}  // namespace Game::Weapons
