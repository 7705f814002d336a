/*
 * Casts a ray each physics step from the point sampled last step to the present one and acts on
 * the nearest foreign collider between them. FixedUpdate drives it: NearestObstacle picks the hit,
 * NotifyTrigger or a position correction answers it, and Resample stores the start of the next
 * ray. Start must run first, since it fetches the rigid body and sizes the hit buffer.
 */
#include "game/character/animation/DontGoThroughThings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/character/animation/AnimationController.h"

using engine::Ref;
using engine::Time;
using engine::Vector3;
using engine::physics::Physics;
using engine::physics::RaycastHit;

namespace {

constexpr int kMaxHits = 8;

}  // namespace

void DontGoThroughThings::Start() {
    offset = Vector3(0.0f, 1.0f, 0.0f);
    myRigidbody = GetComponent<engine::physics::Rigidbody>();
    myCollider = GetComponent<engine::physics::Collider>();
    if (myRigidbody) {
        previousPosition = myRigidbody->position() + offset;
    }
    if (myCollider) {
        const Vector3 extents = myCollider->bounds().extents;
        minimumExtent = engine::Mathf::Min(engine::Mathf::Min(extents.x, extents.y), extents.z);
    }
    // Distance kept between the hit point and the sampled point. Half-extents of 0.3, 0.9 and 0.3
    // with a skinWidth of 0.1 give 0.3 * 0.9 = 0.27.
    partialExtent = minimumExtent * (1.0f - skinWidth);
    controller = GetComponent<Game::Character::CharacterController::AnimationController>();
    previousTime = Time::fixedTime();
    hits.resize(kMaxHits);
}

void DontGoThroughThings::SetPrevPostion() {
    previousPosition = transform().position();
}

void DontGoThroughThings::FixedUpdate() {
    if (!myRigidbody) {
        return;
    }
    const Vector3 movement = myRigidbody->position() + offset - previousPosition;
    const bool onGround = controller && controller->AnimOnGround();
    const float distance = movement.magnitude();
    // A missing controller counts as airborne. The test for a positive distance also keeps the
    // division below from dividing by zero.
    if (!onGround && Time::fixedTime() - previousTime < minDeltaTime && distance > 0.0f) {
        const Vector3 direction = movement / distance;
        if (const RaycastHit* hit = NearestObstacle(direction, distance)) {
            if (!hit->collider) {
                return;
            }
            if (hit->collider->isTrigger) {
                NotifyTrigger(*hit->collider);
            } else {
                // The ray ran from the sampled point, `offset` above the body's origin.
                myRigidbody->SetPosition(hit->point - direction * partialExtent - offset);
                myRigidbody->SetVelocity(Vector3::ClampMagnitude(myRigidbody->velocity(), MaxCorrectedSpeed));
                previousTime = Time::fixedTime();
            }
        }
    }
    // Also runs on grounded or skipped steps, so the next ray covers one step and not the whole
    // time on the ground.
    Resample();
}

void DontGoThroughThings::Resample() {
    previousTime = Time::fixedTime();
    previousPosition = myRigidbody->position() + offset;
}

const RaycastHit* DontGoThroughThings::NearestObstacle(const Vector3& direction, float distance) {
    // The result points into the shared hits buffer, so it holds only until the next cast. At most
    // kMaxHits hits are looked at.
    const int count = Physics::RaycastNonAlloc(engine::Ray(previousPosition, direction), hits, distance,
                                               layerMask, engine::physics::QueryTriggerInteraction::Collide);
    const RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[static_cast<size_t>(i)];
        // The way ends inside the body's own capsule: that is no obstacle.
        if (hit.collider && hit.collider->attachedRigidbody() == myRigidbody) {
            continue;
        }
        if (nearest == nullptr || hit.distance < nearest->distance) {
            nearest = &hit;
        }
    }
    return nearest;
}

void DontGoThroughThings::NotifyTrigger(const engine::physics::Collider& trigger) const {
    // Receivers get this body's collider as the argument, so without one there is nothing to
    // report.
    if (!myCollider) {
        return;
    }
    engine::physics::Collider& self = *myCollider;
    for (const Ref<engine::Behaviour>& receiver : trigger.gameObject().GetComponents<engine::Behaviour>()) {
        if (receiver && receiver->isActiveAndEnabled()) {
            engine::World::SafeCall(*receiver, "OnTriggerEnter", [&] { receiver->OnTriggerEnter(self); });
        }
    }
}
