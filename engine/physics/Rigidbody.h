#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine::physics {

namespace internal {
struct BodyState;
}

// A body moved by the physics world. Its colliders are those on its object and on children without a
// body of their own. The settings below are public fields read at every physics step.
//
// Forces and torques gather until the next physics step, act in that step only, and wake the body.
// Writing the position or the rotation (here or on the transform) keeps the velocities.
class Rigidbody final : public Behaviour {
    ENGINE_COMPONENT(Rigidbody)

public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;
    // Each step v ← v · (1 − drag · step), and likewise for the angular velocity.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Radians per second.
    float maxAngularVelocity = 7.0f;
    bool useGravity = true;
    // Moved only by code (its transform, MovePosition); pushes dynamic bodies, is never pushed.
    bool isKinematic = false;
    // Frozen axes are world axes.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second, in world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // In the object's space, scaled by its scale; by default the centroid of the colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& center);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The principal moments (kg·m²) and the rotation of their axes in the object's space; by default
    // derived from the colliders.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& inertia);
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& rotation);
    void ResetInertiaTensor();

    // The object's pose; writing it moves the body at once and keeps its velocity.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    // A kinematic body sweeps to the pose in the next step (pushing what is in its way); a dynamic
    // one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` that falls off linearly to nothing at `explosionRadius`
    // (a radius of 0 gives the full force at any distance), applied at the body's nearest point to
    // the centre. `upwardsModifier` lowers the centre by that much, lifting what it throws.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<internal::BodyState> m_state;
};

}  // namespace engine::physics
