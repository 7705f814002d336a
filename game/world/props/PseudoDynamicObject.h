#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Game::GlobalComponent {

// A prop of the static city that becomes a rigid body when it is hit hard enough or an attack throws it,
// limited in speed for its first seconds; switched off with its sector it stands where it stood again.
class PseudoDynamicObject : public engine::Behaviour {
    ENGINE_COMPONENT(PseudoDynamicObject)

public:
    // Seconds of speed limiting after it becomes dynamic.
    static constexpr float RigidbodyClampSpeedPeriod = 5.0f;

    PseudoDynamicObject() = default;
    // Designer values only: the body and the pose belong to each prop.
    PseudoDynamicObject(const PseudoDynamicObject& other)
        : Behaviour(other),
          BodyMass(other.BodyMass),
          StayImpulse(other.StayImpulse),
          MaxVelocity(other.MaxVelocity),
          isAnimated(other.isAnimated),
          IsDebug(other.IsDebug) {}

    int32_t BodyMass = 100;
    // The least collision impulse that knocks it over.
    float StayImpulse = 1000.0f;
    // m/s.
    float MaxVelocity = 75.0f;
    bool isAnimated = false;
    bool IsDebug = false;

    bool AlreadyDynamic() const { return alreadyDynamic; }
    const engine::Ref<engine::physics::Rigidbody>& OwnRigidbody() const { return ownRigidbody; }

    // `force` as an impulse and `direction` as an angular impulse; zeros only wake the prop.
    void ReplaceOnDynamic(const engine::Vector3& force, const engine::Vector3& direction);

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    engine::Routine ClampSpeed(float seconds);
    void SetAnimationEnabled(bool value);

    engine::Vector3 initialPosition;
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    engine::Ref<engine::physics::Rigidbody> ownRigidbody;
    bool alreadyDynamic = false;
};

}  // namespace Game::GlobalComponent
