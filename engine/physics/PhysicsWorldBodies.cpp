/*
 * Keeps each Rigidbody and its Bullet body in agreement, in both directions. Before a step,
 * SyncBody makes the Bullet body if needed, rebuilds its shape after a change of colliders or
 * scale, applies changed settings and takes over a pose set from outside; ApplyPending then hands
 * over drag and gathered forces. After the step, WriteBack stores the simulated pose in the
 * transform and remembers it, so that the next sync can tell an outside move from its own write.
 * Bullet puts a body's origin at its centre of mass, so objectToBody and bodyToObject convert
 * between that frame and the transform's.
 */
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

namespace {

// Weighs a collider by its scaled size, so that a body's mass can be shared among its colliders;
// only the ratios matter. Mirrored scales count as positive. Kinds without a formula give 0, which
// RebuildCompound raises to a tiny value.
float Volume(const Collider& collider, const Vector3& scale) {
    const Vector3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    switch (collider.kind()) {
        case Collider::Kind::Box: {
            const Vector3 size = static_cast<const BoxCollider&>(collider).size;
            return std::abs(size.x * s.x * size.y * s.y * size.z * s.z);
        }
        case Collider::Kind::Sphere: {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 1) counts as radius 1.
            const float r = static_cast<const SphereCollider&>(collider).radius * std::max({s.x, s.y, s.z});
            return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = std::clamp(capsule.direction, 0, 2);
            // The two axes across the capsule are found by wrapping round: for direction 1 they
            // are 2 and 0.
            const float r = capsule.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // The height includes both caps, so height 2 with radius 0.5 leaves a cylinder of 1. A
            // height below the diameter leaves 0, and the volume is that of a sphere.
            const float cylinder = std::max(capsule.height * s[axis] - 2.0f * r, 0.0f);
            return std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3.0f * r);
        }
        default:
            return 0.0f;
    }
}

}  // namespace

// Does nothing for a body already out. A real removal raises pairsVersion, because Bullet drops
// the body's pairs along with it.
void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
        ++pairsVersion;
    }
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyState& b) {
    if (!b.inWorld) {
        // Group and mask are given outright, because Bullet's shorter overload would put a
        // kinematic body in the static group. Layers are left to the overlap filter.
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }
}

// A centre set by hand is in unscaled units, so (0, 1, 0) at scale 2 becomes (0, 2, 0). The
// automatic one was computed from the compound as built and is used as it is.
Vector3 PhysicsWorld::Impl::ScaledCenterOfMass(const BodyState& b, const Vector3& scale) {
    return b.centerOfMass ? Vector3::Scale(*b.centerOfMass, scale) : b.autoCenterOfMass;
}

// Recomputes the mass frame and what rests on it: child poses, mass and the body's world
// transform. Children move by the inverse, so colliders stay in place while the body's origin goes
// to the centre of mass. With the centre at (0, 1, 0) and unrotated axes, a child at the object's
// origin sits at (0, -1, 0) in the body.
void PhysicsWorld::Impl::ApplyMassFrame(Rigidbody& body, BodyState& b) {
    const Vector3 scale = body.transform().lossyScale();
    const Quaternion axes = b.inertiaRotation ? *b.inertiaRotation : b.autoInertiaRotation;
    b.objectToBody = ToBt(ScaledCenterOfMass(b, scale), axes);
    b.bodyToObject = b.objectToBody.inverse();
    b.massFrameIsObject = b.objectToBody == btTransform::getIdentity();
    ++b.frameVersion;
    if (b.compound) {
        const btTransform bodyFromObject = b.objectToBody.inverse();
        for (size_t i = 0; i < b.colliders.size(); ++i) {
            // Child i belongs to colliders[i], as RebuildCompound added them in that order.
            // Passing false puts off the bounding box, which is worked out once after the loop.
            b.compound->updateChildTransform(static_cast<int>(i),
                                             bodyFromObject * StateOf(*b.colliders[i]).pose, false);
        }
        b.compound->recalculateLocalAabb();
    }
    ApplyMass(body, b);
    b.body->setWorldTransform(ToBt(body.transform().position(), body.transform().rotation()) *
                              b.objectToBody);
    // Without this Bullet would take the shift of the frame for movement and derive a velocity
    // from it for a kinematic body.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
}

void PhysicsWorld::Impl::ApplyMass(const Rigidbody& body, BodyState& b) {
    // An inertia set by hand is taken as given, while the automatic one is for unit mass and has
    // to be multiplied: 1/6 at mass 6 gives 1.
    const Vector3 inertia = b.inertia ? *b.inertia : b.autoInertia * body.mass;
    if (body.isKinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        // A massless body counts as static to Bullet, which then neither tracks its motion nor
        // keeps it awake: a kinematic body must not be.
        b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Bullet treats mass 0 as static, so a mass of 0 or less becomes a tiny positive one and
        // the body stays dynamic.
        b.body->setMassProps(std::max(body.mass, 1e-7f), ToBt(inertia));
    }
    // setMassProps sets the inertia in the body's own axes; the tensor in world axes has to be
    // derived from it again.
    b.body->updateInertiaTensor();
    // Stores the mass as the component gives it and not the raised one. Otherwise a mass of 0
    // would look changed to ApplySettings in each sync.
    b.appliedMass = body.mass;
}

// Builds the compound anew from b.colliders, with the body out of the world because Bullet's pairs
// rest on the old shape. Each collider must hold its shape by now, as the shape is passed on
// unchecked.
void PhysicsWorld::Impl::RebuildCompound(Rigidbody& body, BodyState& b) {
    RemoveBodyFromWorld(b);
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    b.info.layers = 0;
    const Vector3 scale = body.transform().lossyScale();
    b.lastScale = scale;
    btAlignedObjectArray<btScalar> masses;
    float totalVolume = 0.0f;
    b.childColliders = false;
    for (Collider* collider : b.colliders) {
        ColliderState& s = StateOf(*collider);
        b.childColliders = b.childColliders || &collider->gameObject() != &body.gameObject();
        s.pose = PoseInBody(*collider, body);
        b.compound->addChildShape(s.pose, s.shape.get());
        // The body answers for all its colliders' layers: colliders on layers 0 and 3 give 0b1001,
        // which LayersCollide goes through bit by bit.
        b.info.layers |= 1u << collider->layer();
        // The lower bound keeps totalVolume above zero, so the division below is defined even if
        // the colliders are flat or of a kind without a volume.
        const float volume = std::max(Volume(*collider, scale), 1e-9f);
        masses.push_back(volume);
        totalVolume += volume;
    }
    if (b.colliders.empty()) {
        b.autoCenterOfMass = Vector3::zero();
        // A body without colliders still needs an inertia to turn: 1/6 on each axis is that of a
        // cube with side 1 and mass 1.
        b.autoInertia = Vector3::one() * (1.0f / 6.0f);
        b.autoInertiaRotation = Quaternion::identity();
        HoldShape(*b.body, b.emptyShape.get(), nullptr);
    } else {
        // Unit mass: the inertia is scaled by the body's mass when applied.
        for (int i = 0; i < masses.size(); ++i) {
            // Shares go by volume, so volumes of 3 and 1 become masses of 0.75 and 0.25.
            masses[i] /= totalVolume;
        }
        btTransform principal;
        btVector3 inertia;
        // Bullet keeps a body's inertia as three values along its own axes. This finds the centre
        // of mass and the rotation in which three values are enough, which together make up the
        // mass frame.
        b.compound->calculatePrincipalAxisTransform(masses.size() > 0 ? &masses[0] : nullptr, principal,
                                                    inertia);
        b.autoCenterOfMass = FromBt(principal.getOrigin());
        b.autoInertiaRotation = Quaternion::Normalize(FromBt(principal.getRotation()));
        b.autoInertia = FromBt(inertia);
        HoldShape(*b.body, b.compound.get(), nullptr);
        ApplyMaterial(*b.colliders.front(), *b.body, b.info);
    }
    b.compoundDirty = false;
    // ApplyMassFrame shifts the children, so the test for a single unshifted shape has to follow
    // it. The body rejoins the world last, with its final shape, mass and pose.
    ApplyMassFrame(body, b);
    UseSingleShapeIfPossible(b);
    AddBodyToWorld(b);
}

// A compound with one child at identity adds nothing but an extra level for Bullet to go through,
// so the body holds the child's shape directly. A centre of mass away from the collider's origin,
// or turned axes, keep the compound. ColliderAt counts on this: a body's non-compound, non-empty
// shape stands for its one collider.
void PhysicsWorld::Impl::UseSingleShapeIfPossible(BodyState& b) {
    if (b.colliders.size() != 1 || !(b.compound->getChildTransform(0) == btTransform::getIdentity())) {
        return;
    }
    HoldShape(*b.body, b.compound->getChildShape(0), b.colliders.front());
}

// A frozen axis gets 0 and a free one 1, for Bullet to multiply into forces and impulses. With y
// alone frozen the result is (1, 0, 1).
Vector3 PhysicsWorld::Impl::AxisFactor(RigidbodyConstraints constraints, RigidbodyConstraints x,
                                       RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasFlag(constraints, x) ? 0.0f : 1.0f, HasFlag(constraints, y) ? 0.0f : 1.0f,
            HasFlag(constraints, z) ? 0.0f : 1.0f};
}

// Compares the component's fields with the values applied last and touches Bullet where they
// differ, so a sync without changes neither wakes the body nor takes it out of the world.
void PhysicsWorld::Impl::ApplySettings(Rigidbody& body, BodyState& b) {
    const bool kinematicChanged = body.isKinematic != b.appliedKinematic;
    if (kinematicChanged) {
        // Bullet sorts a body by its flags when it is added, so the body stays out of the world
        // while they change.
        RemoveBodyFromWorld(b);
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        b.body->setCollisionFlags(flags);
        b.appliedKinematic = body.isKinematic;
        b.info.dynamic = !body.isKinematic;
        ApplyMass(body, b);
        if (body.isKinematic) {
            // The speed it had as a dynamic body must not carry over once the transform leads.
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        AddBodyToWorld(b);
        // Bullet's setActivationState will not replace DISABLE_DEACTIVATION, so the state is
        // forced. Otherwise a body that turned dynamic again could not fall asleep.
        b.body->forceActivationState(body.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    } else if (body.mass != b.appliedMass) {
        ApplyMass(body, b);
    }
    if (body.useGravity != b.appliedGravity || kinematicChanged) {
        int flags = b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!body.useGravity) {
            flags |= BT_DISABLE_WORLD_GRAVITY;
        }
        // The flag makes Bullet pass the body over when the world hands out gravity, so the body's
        // own value has to be set here as well, to zero or to the world's.
        b.body->setFlags(flags);
        b.body->setGravity(body.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        b.appliedGravity = body.useGravity;
        b.body->activate(true);
    }
    if (body.constraints != b.appliedConstraints) {
        using C = RigidbodyConstraints;
        const C c = body.constraints;
        b.body->setLinearFactor(
            ToBt(AxisFactor(c, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ)));
        b.body->setAngularFactor(
            ToBt(AxisFactor(c, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ)));
        b.appliedConstraints = c;
    }
}

// Hands an outside change of the transform to Bullet. A requested move is written to the transform
// first and then noticed like any other change; the part not requested keeps its present value.
void PhysicsWorld::Impl::ReadPose(Rigidbody& body, BodyState& b) {
    Transform& t = body.transform();
    if (b.movePosition || b.moveRotation) {
        t.SetPositionAndRotation(b.movePosition.value_or(t.position()),
                                 b.moveRotation.value_or(t.rotation()));
        b.movePosition.reset();
        b.moveRotation.reset();
    }
    // Two tests guard the write: a matching version ends it cheaply, and the bit comparison below
    // catches bodies without a version and writes that left the pose the same.
    if (Unmoved(t, b)) {
        return;
    }
    RememberVersion(t, b);
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (internal::SameBits(position, b.lastPosition) && internal::SameBits(rotation, b.lastRotation)) {
        return;
    }
    b.lastPosition = position;
    b.lastRotation = rotation;
    // Bullet's pose is that of the mass frame, hence the product; WritePose undoes it with
    // bodyToObject.
    b.body->setWorldTransform(ToBt(position, rotation) * b.objectToBody);
    if (!body.isKinematic) {
        // A kinematic body keeps its last pose here, so Bullet derives its velocity from the move.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }
    // A sleeping body set down in mid-air would otherwise stay hanging there.
    b.body->activate(true);
    RenewBox(*b.body);
}

// An empty seenPose counts as moved, which sends the caller on to the comparison of poses.
bool PhysicsWorld::Impl::Unmoved(const Transform& t, const BodyState& b) {
    return b.seenPose && *b.seenPose == t.writeVersion();
}

// A body under a parent reads back its world pose a rounding away from what was written: the pose it was
// left in, unchanged by its parent, is the one Bullet holds for a body that slept through the step.
bool PhysicsWorld::Impl::PoseAsLeft(const Transform& t, const BodyState& b) {
    return internal::SameBits(t.position(), b.lastPosition) && internal::SameBits(t.rotation(), b.lastRotation);
}

// The world pose of a body under a parent also changes when the parent moves, which the body's own
// version need not show. Such a body keeps no version and has its pose compared each time.
void PhysicsWorld::Impl::RememberVersion(const Transform& t, BodyState& b) {
    if (t.gameObject().parent() == nullptr) {
        b.seenPose = t.writeVersion();
    } else {
        b.seenPose.reset();
    }
}

// The order matters: the body must exist before its shape is built, and the rebuild sets the mass
// frame that ReadPose uses to convert the pose.
void PhysicsWorld::Impl::SyncBody(Rigidbody& body) {
    BodyState& b = StateOf(body);
    if (!b.body) {
        CreateBody(body, b);
    }
    const Transform& t = body.transform();
    // An unchanged version spares the look at the scale. A changed scale alters child poses and
    // volumes, and with them the mass frame, so the compound is rebuilt.
    if (!Unmoved(t, b) && !internal::SameScale(t.lossyScale(), b.lastScale)) {
        b.compoundDirty = true;
    }
    if (b.compoundDirty) {
        RebuildCompound(body, b);
    }
    ApplySettings(body, b);
    // Read before a requested move changes it.
    const bool still = Unmoved(t, b) && !b.movePosition && !b.moveRotation;
    ReadPose(body, b);
    UpdateChildPoses(body, still);
    // A body has one surface to Bullet: its first collider's material. A new one wakes it.
    if (b.materialDirty && !b.colliders.empty()) {
        const btScalar friction = b.body->getFriction();
        const btScalar bounce = b.body->getRestitution();
        ApplyMaterial(*b.colliders.front(), *b.body, b.info);
        // Compared before and after, so that swapping in a material with equal friction and bounce
        // lets a resting body sleep on.
        if (friction != b.body->getFriction() || bounce != b.body->getRestitution()) {
            b.body->activate(true);
        }
    }
    // Cleared even without colliders, when there is nothing to apply: RebuildCompound applies the
    // material once a collider joins.
    b.materialDirty = false;
}

// Starts from a plain dynamic body with gravity and no constraints, and the applied fields say
// just that, so ApplySettings finds whatever the component wants otherwise. compoundDirty has
// SyncBody build the real shape next; until then Bullet holds the empty one.
void PhysicsWorld::Impl::CreateBody(Rigidbody& body, BodyState& b) {
    b.emptyShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-7f), nullptr, b.emptyShape.get());
    b.body = internal::BodyPool::Make(bodyPool, info);
    b.info = ObjectInfo{};
    b.info.body = &body;
    b.info.dynamic = !body.isKinematic;
    b.body->setUserPointer(&b.info);
    HoldShape(*b.body, b.emptyShape.get(), nullptr);
    // Bullet's damping stays off because ApplyPending takes drag off the velocities itself.
    b.body->setDamping(0, 0);
    // Bullet's own sleeping thresholds, a little lower so slow rolls finish.
    b.body->setSleepingThresholds(0.4f, 0.5f);
    b.appliedKinematic = false;
    b.appliedGravity = true;
    b.appliedConstraints = RigidbodyConstraints::None;
    b.lastPosition = body.transform().position();
    b.lastRotation = body.transform().rotation();
    b.seenPose.reset();
    b.compoundDirty = true;
    // Restores what DestroyBody saved, so a body taken out and registered again goes on moving.
    b.body->setLinearVelocity(ToBt(b.velocity));
    b.body->setAngularVelocity(ToBt(b.angularVelocity));
}

// Unties whatever refers to the Bullet body before releasing it: constraints, cached contacts,
// compound children and colliders' own objects attached to it. The colliders stay registered, and
// CreateBody can make the body anew.
void PhysicsWorld::Impl::DestroyBody(Rigidbody& body, BodyState& b) {
    for (Joint* joint : joints) {
        internal::JointState& j = StateOf(*joint);
        if (j.constraint && (j.bodyA == b.body.get() || j.bodyB == b.body.get())) {
            RemoveConstraint(j);
        }
    }
    if (b.body) {
        b.velocity = FromBt(b.body->getLinearVelocity());
        b.angularVelocity = FromBt(b.body->getAngularVelocity());
        // A body outside the world has no broadphase handle and so no pairs to clean.
        if (b.body->getBroadphaseHandle()) {
            world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
        }
    }
    RemoveBodyFromWorld(b);
    // Counts when colliders really lose their body, so removing an empty body leaves the version
    // alone.
    attachmentsVersion += b.colliders.empty() ? 0 : 1;
    for (Collider* collider : b.colliders) {
        StateOf(*collider).compoundOf = nullptr;
        StateOf(*collider).compoundState = nullptr;
    }
    b.colliders.clear();
    for (Collider* collider : colliders) {
        ColliderState& s = StateOf(*collider);
        if (s.attachedTo == &body) {
            RemoveOwnObject(s);
        }
    }
    // The body goes first, as it points at the compound or the empty shape without owning it.
    b.body.reset();
    b.compound.reset();
    b.emptyShape.reset();
}

void PhysicsWorld::Impl::ApplyPending(const Rigidbody& body, BodyState& b, float step) {
    btRigidBody& rb = *b.body;
    // Drag scales the velocity once per step: drag 0.5 at step 0.02 keeps 0.99 of it. The bound at
    // 0 matters for large drag, where 100 at 0.02 would give -1 and reverse the motion.
    const float keepLinear = std::max(0.0f, 1.0f - body.drag * step);
    const float keepAngular = std::max(0.0f, 1.0f - body.angularDrag * step);
    if (body.isKinematic) {
        // Nothing acts on it.
    } else if (b.gathered) {
        // Drag takes from the old velocity, and the gathered changes are added undamped. They are
        // multiplied by the axis factors here because setting a velocity bypasses them, while
        // Bullet applies them itself to forces and impulses.
        Vector3 velocity = FromBt(rb.getLinearVelocity()) * keepLinear;
        Vector3 angular = FromBt(rb.getAngularVelocity()) * keepAngular;
        velocity += Vector3::Scale(b.velocityChange, FromBt(rb.getLinearFactor()));
        angular += Vector3::Scale(b.angularVelocityChange, FromBt(rb.getAngularFactor()));
        rb.setLinearVelocity(ToBt(velocity));
        rb.setAngularVelocity(ToBt(angular));
        rb.applyCentralForce(ToBt(b.force));
        rb.applyTorque(ToBt(b.torque));
        // Impulses change the velocity at once, so they have to follow the two set calls above,
        // which would overwrite them.
        rb.applyCentralImpulse(ToBt(b.impulse));
        rb.applyTorqueImpulse(ToBt(b.angularImpulse));
    } else {
        // With nothing gathered only the drag acts, and a drag of 0 leaves a velocity as it is.
        if (keepLinear != 1.0f) {
            rb.setLinearVelocity(rb.getLinearVelocity() * keepLinear);
        }
        if (keepAngular != 1.0f) {
            rb.setAngularVelocity(rb.getAngularVelocity() * keepAngular);
        }
    }
    // Kinematic bodies are cleared too, or forces gathered meanwhile would all act at once when
    // the body turns dynamic.
    if (b.gathered) {
        b.force = b.torque = b.impulse = b.angularImpulse = b.velocityChange = b.angularVelocityChange =
            Vector3::zero();
        b.gathered = false;
    }
    if (b.wake) {
        rb.activate(true);
        b.wake = false;
    }
    // Read after drag, velocity changes and impulses, so this is the speed the body enters the
    // step with; forces are still to be integrated by Bullet. The flag beside it tells WriteBack
    // whether the body was awake beforehand.
    b.preStepVelocity = FromBt(rb.getLinearVelocity());
    b.awakeBeforeStep = rb.isActive();
}

// Skips a body that was asleep before and after the step and whose transform is as it was left.
// Both flags are needed: a body that fell asleep during the step may have moved first, and one
// woken by a contact may have moved since.
void PhysicsWorld::Impl::WriteBack(const Rigidbody& body, BodyState& b) {
    Transform& t = body.transform();
    if (!b.awakeBeforeStep && !b.body->isActive() && (Unmoved(t, b) || PoseAsLeft(t, b))) {
        return;
    }
    WritePose(body, t, b);
    RememberPose(t, b);
}

void PhysicsWorld::Impl::WritePose(const Rigidbody& body, Transform& t, BodyState& b) {
    // A kinematic body follows its transform, so nothing flows back.
    if (body.isKinematic) {
        return;
    }
    btRigidBody& rb = *b.body;
    const float maxAngular = std::max(body.maxAngularVelocity, 0.0f);
    const btVector3 angular = rb.getAngularVelocity();
    // Limits the spin and keeps its axis: speed 10 under a limit of 7 is multiplied by 0.7.
    // Comparing squares puts off the root, and a negative limit counts as 0. A body at rest does
    // not get here, so the length is not zero.
    if (angular.length2() > maxAngular * maxAngular) {
        rb.setAngularVelocity(angular * (maxAngular / angular.length()));
    }
    const btTransform objectPose =
        b.massFrameIsObject ? rb.getWorldTransform() : rb.getWorldTransform() * b.bodyToObject;
    const Vector3 position = FromBt(objectPose.getOrigin());
    const Quaternion rotation = Quaternion::Normalize(FromBt(objectPose.getRotation()));
    if (!internal::SameBits(t.position(), position) || !internal::SameBits(t.rotation(), rotation)) {
        t.SetPositionAndRotation(position, rotation);
    }
}

// Reads the pose back from the transform instead of keeping the one written, because a parent can
// make them differ by a rounding. ReadPose would take that difference for an outside move and wake
// the body.
void PhysicsWorld::Impl::RememberPose(const Transform& t, BodyState& b) {
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    RememberVersion(t, b);
}

int PhysicsWorld::Impl::Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
        ++depth;
    }
    return depth;
}

// Keeps the order until a body is added or removed or the hierarchy changes. The caller gets the
// cached list itself, whose contents change at the next rebuild.
const std::vector<Rigidbody*>& PhysicsWorld::Impl::BodiesByDepth() {
    const uint64_t hierarchy = World::Instance().hierarchyVersion();
    if (byDepthStale || byDepthHierarchy != hierarchy) {
        byDepth = SortByDepth();
        byDepthHierarchy = hierarchy;
        byDepthStale = false;
    }
    return byDepth;
}

// Finds each depth once, ahead of the sort, instead of climbing the parents in each comparison. An
// ancestor has a smaller depth and so comes earlier, and the stable sort keeps bodies of equal
// depth in registration order. Bodies A, B, C, D at depths 2, 0, 1, 0 come out as B, D, C, A.
std::vector<Rigidbody*> PhysicsWorld::Impl::SortByDepth() const {
    std::vector<std::pair<int, Rigidbody*>> sorted;
    sorted.reserve(bodies.size());
    for (Rigidbody* body : bodies) {
        sorted.emplace_back(Depth(body->gameObject()), body);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Rigidbody*> result;
    result.reserve(sorted.size());
    for (const auto& entry : sorted) {
        result.push_back(entry.second);
    }
    return result;
}

}  // namespace engine::physics
