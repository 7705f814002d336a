/*
 * Turns weapon hits and collisions on one ragdoll bone into damage on the shared ragdoll status. A
 * weapon hit is scaled by the bone's factor and also pushes the skeleton; a collision goes
 * straight to the status, with neither scaling nor push. Without a status both are ignored.
 */
#include "game/character/ragdoll/RagdollDamageReciever.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Enemy {

using engine::Vector3;

bool RagdollDamageReciever::IsStaticLayer(int32_t layer) {
    return layer == engine::LayerMask::NameToLayer("Terrain") ||
           layer == engine::LayerMask::NameToLayer("SimpleStaticObject") ||
           layer == engine::LayerMask::NameToLayer("ComplexStaticObject");
}

void RagdollDamageReciever::Start() {
    if (!rigidBody)
        rigidBody = gameObject().GetComponent<engine::physics::Rigidbody>();
    Health.Setup();
    Dead = false;
}

// Fetches the body itself if needed, so it also works before Start has run; a bone without a body
// counts as still.
float RagdollDamageReciever::Magnitude() {
    if (!rigidBody)
        rigidBody = gameObject().GetComponent<engine::physics::Rigidbody>();
    return rigidBody ? rigidBody->velocity().magnitude() : 0.0f;
}

void RagdollDamageReciever::OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
                                  const Vector3& hitPos, const Vector3& hitVector, float defenceReduction) {
    if (!RdStatus)
        return;
    RdStatus->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
    if (!rigidBody)
        rigidBody = gameObject().GetComponent<engine::physics::Rigidbody>();
    if (!rigidBody)
        return;
    // The push uses the unscaled damage, capped first: damage 10 gives 10 / 5 = 2, while damage 30
    // is cut to 15 and gives 3.
    const Vector3 push =
        hitVector.normalized() * (std::min(damage, MaxVelocityCounter) / AppliedForceReducer);
    RdStatus->ApplyForce(rigidBody, push);
}

void RagdollDamageReciever::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (!RdStatus || !collision.transform || collision.contacts.empty())
        return;
    // The ragdoll's own bones.
    if (rootParent && collision.transform->IsChildOf(*rootParent))
        return;
    // Rolling over the ground hurts only while the ragdoll lies.
    if (IsStaticLayer(collision.gameObject->layer()) && RdStatus->WakeUper() &&
        RdStatus->WakeUper()->CurrentState != RagdollState::Ragdolled)
        return;
    const engine::physics::ContactPoint& contact = collision.contacts.front();
    // Only the speed along the contact normal counts. Meeting a wall head-on at 10 gives 10 and
    // hurts; at 60 degrees from the normal it gives 5, below the threshold of 6.
    const float impact = Vector3::Dot(collision.relativeVelocity, contact.normal);
    if (std::abs(impact) < OnCollisionKnockingTreshold)
        return;
    // The impact's sign tells only which way the bodies met: a blow never heals.
    RdStatus->OnHit(DamageType::Collision, nullptr, std::abs(impact), contact.point,
                    contact.normal.normalized(), 0.0f);
}

// Clearing the reference makes a second call do nothing, so the sensor is not returned twice.
void RagdollDamageReciever::DeInit() {
    if (!RecieverSensor)
        return;
    GlobalComponent::PoolManager::Instance().ReturnToPool(RecieverSensor);
    RecieverSensor = nullptr;
}

}  // namespace Game::Enemy
