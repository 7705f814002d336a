#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"

namespace engine::physics {

// The grip of a tyre in one direction: the friction force is at most stiffness × extremumValue times
// the wheel's load, reached at extremumSlip metres per second of slip.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

// Where a wheel touches the ground.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // The suspension's push on the body, in newtons.
    float force = 0.0f;
    // Slip speeds along the tyre and across it, in metres per second.
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;
};

// A wheel cast as a ray down the body's up axis from the object's position (plus centre), on a
// body in a parent. It pushes the body up with its suspension and along the ground with its tyre;
// the ray never hits its own body, triggers or the layers its own layer ignores.
class WheelCollider final : public Collider {
    ENGINE_COMPONENT(WheelCollider)

public:
    WheelCollider();
    WheelCollider(const WheelCollider&) = default;
    Kind kind() const override { return Kind::Wheel; }

    Vector3 center;
    float radius = 0.5f;
    // Kilograms: the wheel's own inertia while it spins in the air.
    float mass = 20.0f;
    // The suspension's travel, in metres.
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    // Newton-metres; a negative torque drives backwards.
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    // Degrees about the body's up axis, positive to the right.
    float steerAngle = 0.0f;

    // Turns per minute; negative while rolling backwards.
    float rpm() const { return m_rpm; }
    bool isGrounded() const { return m_grounded; }
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre and its rotation (steering and spin) in the world.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The wheel's centre alone, as GetWorldPose gives it.
    Vector3 GetWorldPosition() const;

protected:
    void OnDisable() override;
    Bounds LocalBounds() const override { return Bounds(center, Vector3::one() * (2.0f * radius)); }

private:
    friend class PhysicsWorld;

    // The bodies on the wheel's object and above it, in the order attachedRigidbody meets them: the first
    // one active and enabled is the attached body. Which bodies are there changes only with the hierarchy
    // or with what the objects hold; whether each is active is read at every question.
    struct BodiesAbove {
        static constexpr size_t kMost = 2;

        BodiesAbove() = default;
        // A copy starts knowing nothing: what the original knew was about its own objects.
        BodiesAbove(const BodiesAbove& /*other*/) {}
        BodiesAbove& operator=(const BodiesAbove& /*other*/) {
            known = false;
            return *this;
        }

        std::array<Ref<Rigidbody>, kMost> bodies;
        size_t count = 0;
        // More bodies above than are kept: the plain search answers.
        bool overflow = false;
        bool known = false;
        uint64_t hierarchy = 0;
        uint64_t components = 0;
    };

    // What attachedRigidbody answers, from the bodies known above.
    Rigidbody* AttachedBody() const;
    void FindBodiesAbove() const;
    // The transform the suspension and the steering are measured in.
    const Transform& Frame() const;
    Vector3 PositionIn(const Transform& frame) const;

    mutable BodiesAbove m_bodiesAbove;

    WheelHit m_hit;
    float m_rpm = 0.0f;
    // Degrees the wheel has turned about its axle, for the pose.
    float m_spinAngle = 0.0f;
    // Metres the suspension is pushed in from full extension.
    float m_compression = 0.0f;
    bool m_grounded = false;
};

}  // namespace engine::physics
