#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::physics {
class Rigidbody;
}

namespace engine::anim {

// Hands an animator's root motion to the rigid body of its object inside the physics step: a dynamic
// body gets the motion as its velocity, so that contacts and gravity still act on it; a kinematic one
// sweeps to the new pose with MovePosition and MoveRotation. Turns go through MoveRotation in both
// cases, since characters usually freeze their rotation against tipping over.
class RigidbodyRootMotion {
public:
    // World-space change of one animator step of deltaTime seconds.
    void Apply(physics::Rigidbody& body, const Vector3& deltaPosition, const Quaternion& deltaRotation,
               float deltaTime);

private:
    // An animator in the frame may step more than once between two physics steps: targets that no
    // step has taken yet gather, so no step of motion is lost.
    void AdvanceTargets(const physics::Rigidbody& body, const Vector3& deltaPosition,
                        const Quaternion& deltaRotation);
    static void DriveVelocity(physics::Rigidbody& body, const Vector3& deltaPosition, float deltaTime);

    Vector3 m_targetPosition;
    Quaternion m_targetRotation = Quaternion::identity();
    // The body's pose when the targets were last given; while it stands there, no step has taken them.
    Vector3 m_givenAtPosition;
    Quaternion m_givenAtRotation = Quaternion::identity();
    bool m_given = false;
    // Whether the targets hold a turn.
    bool m_turned = false;
    // Whether the last step carried motion: the first still step after motion stops the body once,
    // and later still steps leave it to the physics.
    bool m_moving = false;
};

}  // namespace engine::anim
