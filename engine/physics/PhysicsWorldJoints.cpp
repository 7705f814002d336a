/*
 * Keeps one Bullet six-degree-of-freedom constraint in step with each joint component. SyncJoint
 * drives the work: it resolves the two bodies, drops the constraint when they cannot be joined,
 * rebuilds it when its inputs are stale, then pushes limits and drives that changed. JointState
 * carries the memory between calls, holding the constraint plus the bodies, versions and settings
 * it was made from. Joint angles are in degrees and become radians only when handed to Bullet.
 */
#include "engine/physics/internal/WorldImpl.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// The world keeps a raw pointer, so the constraint must leave it before being destroyed. Calling
// this with no constraint is harmless.
void PhysicsWorld::Impl::RemoveConstraint(internal::JointState& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.bodyA = j.bodyB = nullptr;
}

btTransform PhysicsWorld::Impl::JointFrame(const Joint& joint) {
    const Vector3 scale = joint.transform().lossyScale();
    // A near-zero axis falls back to X, since normalizing it would divide by zero.
    btVector3 x = ToBt(joint.axis).length2() > 1e-10f ? ToBt(joint.axis).normalized() : btVector3(1, 0, 0);
    Vector3 swing = Vector3::up();
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        swing = character->swingAxis;
    }
    btVector3 y = ToBt(swing);
    // Removing the part along x leaves y perpendicular to the joint axis.
    y -= x * x.dot(y);
    if (y.length2() < 1e-8f) {
        // Swing parallel to the axis leaves nothing to normalize, so a cross product with a world
        // axis not close to x supplies y. For x = (0,1,0) and swing (0,1,0), y becomes (0,0,-1).
        y = x.cross(std::abs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    // btMatrix3x3 takes rows, so this order makes x, y and z its columns.
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(Vector3::Scale(joint.anchor, scale)));
}

void PhysicsWorld::Impl::BuildConstraint(Joint& joint, internal::JointState& j, BodyState& a, BodyState* b) {
    const btTransform frameInA = a.objectToBody.inverse() * JointFrame(joint);
    const btTransform frameWorld = a.body->getWorldTransform() * frameInA;
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    // Deriving B's frame from the current poses makes both frames coincide now, so the pose at
    // build time is the joint's zero position.
    const btTransform frameInB = other.getWorldTransform().inverse() * frameWorld;
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, other, frameInA, frameInB, RO_XYZ);
    j.bodyA = a.body.get();
    j.bodyB = b ? b->body.get() : nullptr;
    j.versionA = a.frameVersion;
    j.versionB = b ? b->frameVersion : 0;
    j.enableCollision = joint.enableCollision;
    // A new constraint has none of the joint's settings yet; clearing the snapshot makes SyncJoint
    // apply them.
    j.settings.reset();
    // Equal lower and upper limits lock translation, holding the anchors together.
    j.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    j.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet's flag disables collision between the linked bodies, hence the negation. It is read
    // only on adding, so a change needs a rebuild.
    world.addConstraint(j.constraint.get(), !joint.enableCollision);
}

// Snapshot that SyncJoint compares to detect edits; a setting applied below but left out here
// would not be noticed when changed. The static casts require kind to match the joint's real type.
internal::JointSettingValues PhysicsWorld::Impl::JointSettings(const Joint& joint, internal::JointKind kind) {
    if (kind == internal::JointKind::Hinge) {
        const auto& hinge = static_cast<const HingeJoint&>(joint);
        return {hinge.useLimits ? 1.0f : 0.0f, hinge.limits.min,           hinge.limits.max,
                hinge.useMotor ? 1.0f : 0.0f,  hinge.motor.targetVelocity, hinge.motor.force,
                hinge.useSpring ? 1.0f : 0.0f, hinge.spring.spring,        hinge.spring.damper,
                hinge.spring.targetPosition};
    }
    if (kind == internal::JointKind::Character) {
        const auto& character = static_cast<const CharacterJoint&>(joint);
        return {character.lowTwistLimit.limit, character.highTwistLimit.limit, character.swing1Limit.limit,
                character.swing2Limit.limit};
    }
    return {};
}

void PhysicsWorld::Impl::ApplyJointSettings(const Joint& joint, btGeneric6DofSpring2Constraint& c) {
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        if (hinge->useLimits) {
            // Only X may turn; zero limits lock Y and Z. Limits of -45 and 90 become about -0.785
            // and 1.571.
            c.setAngularLowerLimit(btVector3(hinge->limits.min * kDegToRad, 0, 0));
            c.setAngularUpperLimit(btVector3(hinge->limits.max * kDegToRad, 0, 0));
        } else {
            // A lower limit above the upper one frees the axis.
            c.setAngularLowerLimit(btVector3(1, 0, 0));
            c.setAngularUpperLimit(btVector3(-1, 0, 0));
        }
        // Index 3 is rotation about X, after the three linear axes.
        c.enableMotor(3, hinge->useMotor);
        c.setTargetVelocity(3, hinge->motor.targetVelocity * kDegToRad);
        c.setMaxMotorForce(3, hinge->motor.force);
        c.enableSpring(3, hinge->useSpring);
        if (hinge->useSpring) {
            c.setStiffness(3, hinge->spring.spring);
            c.setDamping(3, hinge->spring.damper);
            c.setEquilibriumPoint(3, hinge->spring.targetPosition * kDegToRad);
        }
    } else if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        // Twist has separate low and high limits, while each swing is symmetric: 30 allows -30 to
        // 30 degrees.
        c.setAngularLowerLimit(btVector3(character->lowTwistLimit.limit * kDegToRad,
                                         -character->swing1Limit.limit * kDegToRad,
                                         -character->swing2Limit.limit * kDegToRad));
        c.setAngularUpperLimit(btVector3(character->highTwistLimit.limit * kDegToRad,
                                         character->swing1Limit.limit * kDegToRad,
                                         character->swing2Limit.limit * kDegToRad));
    }
}

Rigidbody* PhysicsWorld::Impl::OwnBodyOf(const Joint& joint, internal::JointState& j) {
    // Which body sits on the joint's object changes only when a component joins or leaves one.
    const uint64_t components = World::Instance().componentsVersion();
    if (j.ownBodyComponents != components) {
        // A failed lookup is cached too, so a joint without a body does not search again until the
        // version moves.
        j.ownBody = joint.GetComponent<Rigidbody>();
        j.ownBodyComponents = components;
    }
    return j.ownBody.Get();
}

void PhysicsWorld::Impl::SyncJoint(Joint& joint) {
    internal::JointState& j = StateOf(joint);
    Rigidbody* own = OwnBodyOf(joint, j);
    BodyState* a = own && StateOf(*own).inWorld ? &StateOf(*own) : nullptr;
    Rigidbody* connected = joint.connectedBody.Get();
    BodyState* b = connected && StateOf(*connected).inWorld ? &StateOf(*connected) : nullptr;
    // A connected body that is not in the world removes the constraint instead of pinning the
    // joint to the world; only an unset one does that. A body cannot be joined to itself.
    if (a == nullptr || (connected != nullptr && b == nullptr) || b == a) {
        RemoveConstraint(j);
        return;
    }
    const bool stale = j.bodyA != a->body.get() || j.bodyB != (b ? b->body.get() : nullptr) ||
                       j.versionA != a->frameVersion || (b && j.versionB != b->frameVersion) ||
                       j.enableCollision != joint.enableCollision;
    if (j.constraint && stale) {
        RemoveConstraint(j);
    }
    if (!j.constraint) {
        BuildConstraint(joint, j, *a, b);
    }
    // Must follow the rebuild, which clears j.settings and so forces the apply below.
    const internal::JointSettingValues settings = JointSettings(joint, j.kind);
    if (!j.settings || settings != *j.settings) {
        // New limits or drives must reach bodies that went to sleep under the old ones.
        j.settings = settings;
        ApplyJointSettings(joint, *j.constraint);
        a->body->activate(true);
        if (b != nullptr) {
            b->body->activate(true);
        }
    }
}

}  // namespace engine::physics
