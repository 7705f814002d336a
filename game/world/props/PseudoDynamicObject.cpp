/*
 * Switches a prop between its fixed pose and a physics body. Awake records the pose; a strong
 * collision or a direct call to ReplaceOnDynamic adds the body, and ClampSpeed then runs beside it
 * for a limited time. OnDisable undoes all this, so the prop can be knocked over again later.
 */
#include "game/world/props/PseudoDynamicObject.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace Game::GlobalComponent {

using engine::physics::ForceMode;
using engine::physics::Rigidbody;

void PseudoDynamicObject::Awake() {
    initialPosition = transform().position();
    initialRotation = transform().rotation();
}

void PseudoDynamicObject::SetAnimationEnabled(bool value) {
    if (!isAnimated)
        return;
    if (const auto animation = gameObject().GetComponent<engine::anim::Animator>())
        animation->SetEnabled(value);
}

void PseudoDynamicObject::ReplaceOnDynamic(const engine::Vector3& force, const engine::Vector3& direction) {
    SetAnimationEnabled(false);
    // The body is made and the speed limiter started on the first call only; later calls just add
    // their push to the body already there.
    if (!alreadyDynamic) {
        alreadyDynamic = true;
        ownRigidbody = gameObject().AddComponent<Rigidbody>();
        if (!ownRigidbody)
            return;
        ownRigidbody->mass = static_cast<float>(BodyMass);
        StartRoutine(ClampSpeed(RigidbodyClampSpeedPeriod));
    }
    ownRigidbody->AddForce(force, ForceMode::Impulse);
    ownRigidbody->AddTorque(direction, ForceMode::Impulse);
}

void PseudoDynamicObject::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (alreadyDynamic || !collision.rigidbody)
        return;
    const float impulse = collision.impulse.magnitude();
    if (IsDebug)
        engine::Log::Debug("PDO collision impule = " + std::to_string(impulse));
    // An impulse equal to the limit is enough: at 1000, a hit of 999 leaves the prop standing and
    // one of 1000 knocks it over.
    if (impulse < StayImpulse)
        return;
    SetAnimationEnabled(false);
    // The car or body that hit it keeps going rather than stopping at the prop.
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    ReplaceOnDynamic(engine::Vector3::zero(), engine::Vector3::zero());
}

engine::Routine PseudoDynamicObject::ClampSpeed(float seconds) {
    while (seconds > 0.0f) {
        co_await engine::WaitForEndOfFrame();
        seconds -= engine::Time::deltaTime();
        if (alreadyDynamic && ownRigidbody) {
            const engine::Vector3 velocity = ownRigidbody->velocity();
            // The direction is kept and only the length is cut: (90, 0, 120) has length 150 and
            // becomes (45, 0, 60) at a limit of 75.
            if (velocity.magnitude() > MaxVelocity)
                ownRigidbody->SetVelocity(velocity.normalized() * MaxVelocity);
        }
    }
}

void PseudoDynamicObject::OnDisable() {
    // Disabling the component alone, with the object still active, leaves the prop as it is; the
    // reset is for the object itself going inactive.
    if (gameObject().activeInHierarchy() || !ownRigidbody)
        return;
    engine::Object::Destroy(ownRigidbody);
    ownRigidbody = nullptr;
    alreadyDynamic = false;
    transform().SetPositionAndRotation(initialPosition, initialRotation);
    SetAnimationEnabled(true);
    StopAllRoutines();
}

}  // namespace Game::GlobalComponent
