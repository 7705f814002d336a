/*
 * Holds a body's settings and passes its motion between game code and the Bullet body in
 * BodyState. Velocities are written straight through to Bullet when a body exists; forces, torques
 * and kinematic moves are only gathered in the state for PhysicsWorld to use. The centre of mass
 * and inertia are optional overrides over automatic values, and changing one marks the compound
 * dirty. The pose is read from and written to the Transform. Enabling adds the body to the world,
 * while disabling or destroying it takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

using internal::FromBt;
using internal::ToBt;

namespace {

// Gives 0 on an axis whose divisor is close to zero, instead of infinity or NaN: (2, 3, 4) by (2,
// 0, 4) is (1, 0, 1).
Vector3 SafeDivide(const Vector3& v, const Vector3& by) {
    auto divide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    return {divide(v.x, by.x), divide(v.y, by.y), divide(v.z, by.z)};
}

// Adds a force or a torque to what the next physics step applies, by the mode's kind of change.
void Accumulate(const Vector3& amount, ForceMode mode, Vector3& force, Vector3& impulse, Vector3& velocityChange) {
    switch (mode) {
        case ForceMode::Force:
            force += amount;
            break;
        case ForceMode::Acceleration:
            // Turned into the velocity gained over one fixed step, so mass plays no part: 10 with
            // a step of 0.02 adds 0.2.
            velocityChange += amount * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            impulse += amount;
            break;
        case ForceMode::VelocityChange:
            velocityChange += amount;
            break;
    }
}

}  // namespace

Rigidbody::Rigidbody() : m_state(std::make_unique<internal::BodyState>()) {}

// Copies the settings and the mass overrides only. The copy gets a state of its own, with no share
// in the other's Bullet body, velocities or gathered forces.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      maxAngularVelocity(other.maxAngularVelocity),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      m_state(std::make_unique<internal::BodyState>()) {
    m_state->centerOfMass = other.m_state->centerOfMass;
    m_state->inertia = other.m_state->inertia;
    m_state->inertiaRotation = other.m_state->inertiaRotation;
}

Rigidbody::~Rigidbody() {
    // Runs while m_state still exists, because members are destroyed only after this block. The
    // world must not be left with a reference to a dead body.
    if (m_state->world != nullptr) {
        m_state->world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_state->world != nullptr) {
        m_state->world->RemoveBody(*this);
    }
}

// Bullet's value counts while there is a body; otherwise the last one set is returned.
Vector3 Rigidbody::velocity() const {
    return m_state->body ? FromBt(m_state->body->getLinearVelocity()) : m_state->velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // Stored as well as passed on, so a velocity set before the Bullet body exists is not lost.
    m_state->velocity = velocity;
    if (m_state->body) {
        m_state->body->setLinearVelocity(ToBt(velocity));
        // A sleeping body would not move with its new velocity. The `true` wakes kinematic bodies
        // too, which Bullet skips otherwise.
        m_state->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return m_state->body ? FromBt(m_state->body->getAngularVelocity()) : m_state->angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    m_state->angularVelocity = angularVelocity;
    if (m_state->body) {
        m_state->body->setAngularVelocity(ToBt(angularVelocity));
        m_state->body->activate(true);
    }
}

Vector3 Rigidbody::centerOfMass() const {
    if (m_state->centerOfMass) {
        return *m_state->centerOfMass;
    }
    // The automatic centre already includes the object's scale, so it is divided out here and
    // worldCenterOfMass multiplies it back. A centre 2 up on an object scaled by 2 reads as 1.
    return SafeDivide(m_state->autoCenterOfMass, transform().lossyScale());
}

void Rigidbody::SetCenterOfMass(const Vector3& center) {
    m_state->centerOfMass = center;
    // The Bullet body is not touched here; the flag leaves the change for later.
    m_state->compoundDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    m_state->centerOfMass.reset();
    m_state->compoundDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3::Scale(centerOfMass(), t.lossyScale());
}

Vector3 Rigidbody::inertiaTensor() const {
    // The automatic inertia is held per unit of mass, so a new mass shows at once: 0.4 at mass 10
    // gives 4. An override is returned as set, whatever the mass.
    return m_state->inertia ? *m_state->inertia : m_state->autoInertia * mass;
}

void Rigidbody::SetInertiaTensor(const Vector3& inertia) {
    m_state->inertia = inertia;
    m_state->compoundDirty = true;
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    return m_state->inertiaRotation ? *m_state->inertiaRotation : m_state->autoInertiaRotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation) {
    // Callers may pass a quaternion that is not of unit length; the stored one is used as a pure
    // rotation.
    m_state->inertiaRotation = Quaternion::Normalize(rotation);
    m_state->compoundDirty = true;
}

void Rigidbody::ResetInertiaTensor() {
    m_state->inertia.reset();
    m_state->inertiaRotation.reset();
    m_state->compoundDirty = true;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    transform().SetPosition(position);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only remembered here, so the last call before it is used wins.
    m_state->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    m_state->moveRotation = Quaternion::Normalize(rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    internal::BodyState& s = *m_state;
    Accumulate(force, mode, s.force, s.impulse, s.velocityChange);
    // Two flags, because a force can be gathered without waking the body, as DriveWheel does for a
    // wheel with no motor torque. Here both are set.
    s.wake = s.gathered = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Rotation alone is applied, so the object's scale does not change the strength.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    internal::BodyState& s = *m_state;
    Accumulate(torque, mode, s.torque, s.angularImpulse, s.angularVelocityChange);
    s.wake = s.gathered = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // The mass-independent modes act as a force or impulse scaled by the mass.
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // The torque below needs a true force or impulse, hence the mass. A VelocityChange of 3 on a
    // mass of 2 becomes an Impulse of 6.
    const Vector3 push = perMass ? force * mass : force;
    const ForceMode asMode = mode == ForceMode::Acceleration     ? ForceMode::Force
                             : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                                 : mode;
    // Measured from the centre of mass, so a push in line with it adds no turn.
    const Vector3 arm = position - worldCenterOfMass();
    AddForce(push, asMode);
    AddTorque(Vector3::Cross(arm, push), asMode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    // The body's nearest point to the blast, over its colliders' boxes.
    Vector3 nearest = worldCenterOfMass();
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        // Colliders of children that have their own body belong to that body and are passed over.
        if (collider->attachedRigidbody() != Ref<Rigidbody>(this)) {
            continue;
        }
        const Vector3 point = collider->ClosestPointOnBounds(explosionPosition);
        const float distance = (point - explosionPosition).sqrMagnitude();
        if (distance < best) {
            best = distance;
            nearest = point;
        }
    }
    const float distance = (nearest - explosionPosition).magnitude();
    if (explosionRadius > 0.0f && distance > explosionRadius) {
        return;
    }
    // The lowered centre bends only the direction. Reach and falloff use the true position.
    const Vector3 centre = explosionPosition - Vector3::up() * upwardsModifier;
    // Used when the blast lies at the nearest point, where that point gives no useful direction.
    // If this is zero too, the push goes straight up.
    Vector3 direction = Vector3::Normalize(worldCenterOfMass() - centre);
    if (distance > 1e-5f) {
        direction = Vector3::Normalize(nearest - centre);
    }
    if (direction == Vector3::zero()) {
        direction = Vector3::up();
    }
    // Force 100 with radius 10 at distance 4 gives 60, and at distance 10 nothing.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    AddForceAtPosition(direction * (explosionForce * falloff), nearest, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!m_state->body) {
        // The same rule Bullet applies: linear velocity plus the turn about the centre of mass.
        return m_state->velocity + Vector3::Cross(m_state->angularVelocity, worldPoint - worldCenterOfMass());
    }
    const btRigidBody& body = *m_state->body;
    // Despite its name, the Bullet call takes an offset from the centre of mass along world axes.
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
    return m_state->body && m_state->body->getActivationState() == ISLAND_SLEEPING;
}

// Does nothing for a kinematic body or without a Bullet body. The velocities are zeroed first so
// that the body does not move off with them when it wakes.
void Rigidbody::Sleep() {
    if (m_state->body && !isKinematic) {
        m_state->body->setLinearVelocity(btVector3(0, 0, 0));
        m_state->body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because the plain setter leaves a body whose deactivation is disabled as it is.
        m_state->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (m_state->body) {
        m_state->body->activate(true);
    }
}

}  // namespace engine::physics
