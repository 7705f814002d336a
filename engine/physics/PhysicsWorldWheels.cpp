#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <span>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

bool PhysicsWorld::Impl::Asleep(const BodyState& b) {
    return b.body && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Impl::WakeDrivenBodies() {
    for (WheelCollider* wheel : wheels) {
        if (wheel->motorTorque == 0.0f) {
            continue;
        }
        Rigidbody* body = BodyOfCollider(*wheel);
        if (body != nullptr && StateOf(*body).inWorld && Asleep(StateOf(*body))) {
            StateOf(*body).body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::CastWheels(std::vector<WheelCast>& casts) {
    WakeDrivenBodies();
    for (WheelCollider* wheel : wheels) {
        Rigidbody* body = BodyOfCollider(*wheel);
        if (body == nullptr || !StateOf(*body).inWorld) {
            wheel->m_grounded = false;
            continue;
        }
        // A body asleep stands still on its wheels: they keep their contact and do not turn. A wheel
        // that has no contact yet (just switched on) is cast, so that it finds the ground it stands on.
        if (wheel->m_grounded && Asleep(StateOf(*body))) {
            wheel->m_rpm = 0.0f;
            continue;
        }
        WheelCast cast{wheel, body, {}, std::max(wheel->suspensionDistance, 0.0f) + wheel->radius, {}, {}};
        cast.anchor = wheel->transform().TransformPoint(wheel->center);
        cast.up = body->transform().up();
        casts.push_back(std::move(cast));
    }
    // A body's wheels see the world with one filter, and their rays run close together: they are cast
    // at once.
    for (size_t first = 0; first < casts.size();) {
        const Rigidbody* body = casts[first].body;
        const uint32_t layers = WheelLayers(*casts[first].wheel);
        size_t end = first + 1;
        while (end < casts.size() && end - first < kRayBatch && casts[end].body == body &&
               WheelLayers(*casts[end].wheel) == layers) {
            ++end;
        }
        QueryFilter filter;
        filter.layers = layers;
        filter.hitTriggers = false;
        filter.ignoreBody = body;
        CastWheelRays(std::span(casts).subspan(first, end - first), filter);
        first = end;
    }
}

uint32_t PhysicsWorld::Impl::WheelLayers(const WheelCollider& wheel) const {
    return collisionMask[static_cast<size_t>(wheel.layer())];
}

void PhysicsWorld::Impl::DriveWheel(WheelCast& cast, int groundedOnBody, float step) {
    WheelCollider& wheel = *cast.wheel;
    Rigidbody& body = *cast.body;
    BodyState& b = StateOf(body);
    btRigidBody& rb = *b.body;
    const float radius = std::max(wheel.radius, 1e-3f);
    const float travel = std::max(wheel.suspensionDistance, 0.0f);
    const Vector3 up = cast.up;
    const Vector3 steered = Quaternion::AngleAxis(wheel.steerAngle, up) * body.transform().forward();
    wheel.m_grounded = cast.hit.collider != nullptr;
    if (!wheel.m_grounded) {
        // Free in the air: the motor and brakes spin the wheel against its own inertia.
        const float inertia = 0.5f * std::max(wheel.mass, 1e-3f) * radius * radius;
        float omega = wheel.m_rpm * 2.0f * std::numbers::pi_v<float> / 60.0f;
        omega += wheel.motorTorque / inertia * step;
        const float brake = wheel.brakeTorque / inertia * step;
        omega = std::abs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
        wheel.m_rpm = omega * 60.0f / (2.0f * std::numbers::pi_v<float>);
        wheel.m_compression = 0.0f;
        wheel.m_spinAngle = std::fmod(wheel.m_spinAngle + omega * step / kDegToRad, 360.0f);
        wheel.m_hit = WheelHit{};
        return;
    }
    const NearestHit& hit = cast.hit;
    const float compression = std::clamp(cast.rayLength - hit.distance, 0.0f, travel);
    // The damper reads how fast the body moves down at the wheel now; a difference of the last
    // two compressions lags a step and shakes the suspension.
    const btVector3 comToAnchor = ToBt(cast.anchor) - rb.getCenterOfMassPosition();
    const float compressionSpeed = -Vector3::Dot(FromBt(rb.getVelocityInLocalPoint(comToAnchor)), up);
    wheel.m_compression = compression;
    const JointSpring& spring = wheel.suspensionSpring;
    const float load = std::max(0.0f, spring.spring * (compression - spring.targetPosition * travel) +
                                          spring.damper * compressionSpeed);

    const Vector3 normal = hit.normal;
    const Vector3 forward = Vector3::Normalize(steered - normal * Vector3::Dot(steered, normal));
    const Vector3 sideways = Vector3::Cross(normal, forward);
    const btVector3 comToPoint = ToBt(hit.point) - rb.getCenterOfMassPosition();
    const Vector3 pointVelocity = FromBt(rb.getVelocityInLocalPoint(comToPoint));
    const float forwardSpeed = Vector3::Dot(pointVelocity, forward);
    const float sidewaysSpeed = Vector3::Dot(pointVelocity, sideways);

    // The mass each wheel stops at its contact, sharing the body among the grounded wheels.
    const float share = static_cast<float>(std::max(groundedOnBody, 1));
    const float forwardMass = 1.0f / (rb.computeImpulseDenominator(ToBt(hit.point), ToBt(forward)) * share);
    const float sidewaysMass = 1.0f / (rb.computeImpulseDenominator(ToBt(hit.point), ToBt(sideways)) * share);
    const float forwardGrip = wheel.forwardFriction.stiffness * wheel.forwardFriction.extremumValue * load;
    const float sidewaysGrip = wheel.sidewaysFriction.stiffness * wheel.sidewaysFriction.extremumValue * load;

    const float brakeLimit = std::max(wheel.brakeTorque, 0.0f) / radius;
    const float braking = std::clamp(-forwardSpeed * forwardMass / step, -brakeLimit, brakeLimit);
    float along = wheel.motorTorque / radius + braking;
    float across = -sidewaysSpeed * sidewaysMass / step;
    // The tyre's grip is an ellipse: pushing harder along it leaves less across.
    const float fx = forwardGrip > 0.0f ? along / forwardGrip : 0.0f;
    const float fy = sidewaysGrip > 0.0f ? across / sidewaysGrip : 0.0f;
    const float usage = std::sqrt(fx * fx + fy * fy);
    if (forwardGrip <= 0.0f || sidewaysGrip <= 0.0f) {
        along = across = 0.0f;
    } else if (usage > 1.0f) {
        along /= usage;
        across /= usage;
    }
    const Vector3 force = normal * load + forward * along + sideways * across;
    if (!body.isKinematic) {
        b.force += force;
        b.torque += FromBt(comToPoint.cross(ToBt(force)));
        // Only a motor keeps the body from its sleep: standing on its wheels it settles and sleeps as
        // any body at rest does, and whatever hits it or pushes it wakes it.
        b.wake = b.wake || wheel.motorTorque != 0.0f;
        b.gathered = true;
    }
    const float omega = forwardSpeed / radius;
    wheel.m_rpm = omega * 60.0f / (2.0f * std::numbers::pi_v<float>);
    wheel.m_spinAngle = std::fmod(wheel.m_spinAngle + omega * step / kDegToRad, 360.0f);
    wheel.m_hit.point = hit.point;
    wheel.m_hit.normal = normal;
    wheel.m_hit.forwardDir = forward;
    wheel.m_hit.sidewaysDir = sideways;
    wheel.m_hit.force = load;
    wheel.m_hit.forwardSlip = 0.0f;
    wheel.m_hit.sidewaysSlip = sidewaysSpeed;
    wheel.m_hit.collider = Ref<Collider>(hit.collider);
}

void PhysicsWorld::Impl::SyncWheels(float step) {
    wheelCasts.clear();
    CastWheels(wheelCasts);
    for (const WheelCast& cast : wheelCasts) {
        StateOf(*cast.body).groundedWheels = 0;
    }
    for (const WheelCast& cast : wheelCasts) {
        StateOf(*cast.body).groundedWheels += cast.hit.collider != nullptr ? 1 : 0;
    }
    for (WheelCast& cast : wheelCasts) {
        DriveWheel(cast, StateOf(*cast.body).groundedWheels, step);
    }
    // The hits point at colliders that may go before the next step.
    wheelCasts.clear();
}

}  // namespace engine::physics
