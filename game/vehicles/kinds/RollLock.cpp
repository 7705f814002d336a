/*
 * Measures a body's roll about its own forward axis before a physics step and restores it
 * afterwards, leaving the step free to change heading and pitch. BeforeStep and AfterStep have to
 * be called as a pair around the same step, since the second relies on the roll and the flag the
 * first has stored.
 */
#include "game/vehicles/kinds/RollLock.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Game::Vehicle {

using engine::Vector3;

namespace {

// Nearly upright bodies only: pointing up or down, a body has no roll to keep.
constexpr float kMostVerticalForward = 0.98f;

}  // namespace

float RollLock::Roll(const engine::physics::Rigidbody& body) {
    const engine::Transform& at = body.transform();
    const Vector3 forward = at.forward();
    // World up with its part along forward removed: the up vector this body would have at the same
    // heading and pitch with no roll. It shrinks to nothing as forward nears vertical, which is
    // why the callers rule that case out.
    const Vector3 level = (Vector3::up() - forward * Vector3::Dot(Vector3::up(), forward)).normalized();
    const Vector3 up = at.up();
    // With forward along Z and the body's up at (-1, 0, 0), the sine is 1 and the cosine 0, which
    // gives 90 degrees. Using both covers the full circle, an overturned body included.
    const float sine = Vector3::Dot(Vector3::Cross(forward, level), up);
    return std::atan2(sine, Vector3::Dot(level, up)) * engine::Mathf::Rad2Deg;
}

void RollLock::BeforeStep(const engine::physics::Rigidbody& body) {
    noted = locked && !body.isKinematic &&
            std::abs(Vector3::Dot(body.transform().forward(), Vector3::up())) < kMostVerticalForward;
    if (noted)
        roll = Roll(body);
}

void RollLock::AfterStep(engine::physics::Rigidbody& body) const {
    if (!locked || !noted || body.isKinematic)
        return;
    const Vector3 forward = body.transform().forward();
    if (std::abs(Vector3::Dot(forward, Vector3::up())) >= kMostVerticalForward)
        return;
    // LookRotation gives the new heading and pitch with no roll, and the noted roll is then
    // applied on the left because forward is a world-space axis.
    body.SetRotation(engine::Quaternion::AngleAxis(roll, forward) * engine::Quaternion::LookRotation(forward));
    const Vector3 spin = body.angularVelocity();
    // Removes only the spin about forward: with forward along Z, a spin of (1, 2, 3) becomes (1,
    // 2, 0).
    body.SetAngularVelocity(spin - forward * Vector3::Dot(spin, forward));
}

}  // namespace Game::Vehicle
