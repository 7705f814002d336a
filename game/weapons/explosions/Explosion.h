#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/damage/DamageType.h"
#include "game/weapons/explosions/Effect.h"
#include "game/weapons/explosions/ExplodableTypes.h"
#include "game/weapons/explosions/ForceMultipliers.h"

class HitEntity;

namespace Game::GlobalComponent {
class PseudoDynamicObject;
}

namespace Game::Effects {

// A blast that damages and pushes everything in range in one instant. The caller takes an instance from the
// pool, places it and calls Init, which shows the blast, processes every target and gives the instance back
// to its pool before it returns. Damage and push fall linearly from the centre to the edge of the range;
// a target behind a blocker is untouched, and each body is hurt once however many colliders it has.
class Explosion : public Effect {
    ENGINE_COMPONENT(Explosion)

public:
    // Lighter rigid bodies are not pushed.
    static constexpr float MinMassToBeExploded = 4.5f;
    static constexpr int ExplodedEntitiesCapacity = 100;

    Explosion() = default;
    // Designer values only: the working values belong to each blast.
    Explosion(const Explosion& other);

    int AffectedLayerMask = ~0;
    // Layers whose colliders between the centre and a target shield it.
    int ExplosionBlockerLayerMask = 0;
    // The picture handed to the scene's explosion effect.
    engine::Ref<engine::GameObject> ExplosionFxPrefab;
    float ExplosionRange = 10.0f;
    // At the centre.
    float MaxDamage = 100.0f;
    ::DamageType DamageType = ::DamageType::Explosion;
    // Knocks damaged bodies down and pushes damaged vehicles and ragdolls; props and ragdoll bones are
    // pushed regardless.
    bool ChangeHumanOnRagdoll = true;
    // At the centre.
    float MaxForce = 1000.0f;
    Character::ForceMultipliers ForceMultipliers;
    // Credited with the damage, never hurt by it.
    engine::Ref<HitEntity> explosionInitiator;

    // Takes an instance of the template from the pool at the point; null when the pool is at its limit, so
    // that a blast too many costs only itself.
    static engine::Ref<Explosion> Take(const engine::Ref<engine::GameObject>& prefab,
                                       const engine::Vector3& position);

    // Objects listed are ignored with everything below them; the values given are kept for the next Init.
    void Init(const engine::Ref<HitEntity>& initiator, const std::vector<engine::Ref<engine::GameObject>>& ignored);
    void Init(const engine::Ref<HitEntity>& initiator, float maxDamage, float explosionRange,
              const std::vector<engine::Ref<engine::GameObject>>& ignored);
    void Init(const engine::Ref<HitEntity>& initiator, float maxDamage, float explosionRange,
              float explosionForce, const std::vector<engine::Ref<engine::GameObject>>& ignored);
    using Effect::Init;

    void Awake() override;

private:
    void ProcessBlast(const std::vector<engine::Ref<engine::GameObject>>& ignored);
    void Measure(const engine::physics::Collider& collider);
    static ExplodableTypes Classify(const engine::GameObject& target);
    static bool IsIgnored(const engine::GameObject& target,
                          const std::vector<engine::Ref<engine::GameObject>>& ignored);
    void ExplodeEntity(const engine::Ref<HitEntity>& entity, const engine::physics::Collider& collider);
    void KnockDown(const engine::Ref<HitEntity>& entity, const engine::physics::Collider& collider);
    void PushVehicle(const engine::Ref<HitEntity>& status, const engine::physics::Collider& collider);
    void ExplodePseudoDynamic(GlobalComponent::PseudoDynamicObject& prop);
    void Push(const engine::Ref<engine::physics::Rigidbody>& body, float factor);
    void Push(const engine::Ref<engine::physics::Rigidbody>& body, const engine::Vector3& force,
              const engine::Vector3& spin);
    bool IsShielded() const;
    bool AlreadyExploded(const engine::Ref<HitEntity>& entity) const;

    engine::Vector3 currentTargetPos;
    engine::Vector3 currentDirection;
    float currentMaxDamage = 0.0f;
    float currentForce = 0.0f;
    float currentDistance = 0.0f;
    float currentDamage = 0.0f;
    std::vector<engine::Ref<HitEntity>> explodedEntities;
};

}  // namespace Game::Effects
