#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Enemy {

class RagdollStatus;

// Takes the hits on one bone of a lying ragdoll and hands them, scaled by the bone's factor, to the
// ragdoll's status; pushes the skeleton along the hit; hurts the ragdoll when it strikes something hard.
class RagdollDamageReciever : public HitEntity {
    ENGINE_COMPONENT(RagdollDamageReciever)

public:
    // The least contact impact that hurts.
    static constexpr float OnCollisionKnockingTreshold = 6.0f;
    // Cap of the damage used for the push.
    static constexpr float MaxVelocityCounter = 15.0f;
    static constexpr float AppliedForceReducer = 5.0f;

    RagdollDamageReciever() = default;
    RagdollDamageReciever(const RagdollDamageReciever&) = default;

    engine::Ref<RagdollStatus> RdStatus;
    // The sensor object attached to this bone; none when the pool had none.
    engine::Ref<engine::GameObject> RecieverSensor;
    engine::Ref<engine::Transform> rootParent;
    float DamageMultiplier = 1.0f;

    // The speed of the bone's body.
    float Magnitude();
    engine::Ref<engine::physics::Rigidbody> BodyPartRigidbody() const { return rigidBody; }

    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector,
               float defenceReduction) override;
    // A receiver never dies by itself.
    void OnDie() override {}
    void DeInit();

    void Awake() override {}
    void Start() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    static bool IsStaticLayer(int32_t layer);

    engine::Ref<engine::physics::Rigidbody> rigidBody;
};

}  // namespace Game::Enemy
