/*
 * Checks that the mode for Type::None turns the camera to its target once, on activation, and then
 * leaves it alone.
 */
#include "game/camera/modes/EmptyCameraMode.h"

#include <gtest/gtest.h>

#include "engine/core/Vector3.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::Modes::Type;

using EmptyCameraMode = ModeRig;

TEST_F(EmptyCameraMode, LeavesTheCameraWhereItIsAndTurnsItOnceToTheTarget) {
    body->transform().SetPosition(Vector3(4.0f, 0.0f, 4.0f));
    camera().SetPosition(Vector3(0.0f, 2.0f, -3.0f));
    manager->SetMode(Type::None, false);
    const Vector3 toBody = Vector3::Normalize(bodyPosition() - camera().position());
    EXPECT_NEAR(Vector3::Angle(camera().forward(), toBody), 0.0f, 0.01f);

    body->velocity = Vector3(5.0f, 0.0f, 0.0f);
    // The body drifts 5 m along x, yet the camera must keep the direction computed before it
    // moved.
    engine.RunFor(1.0f);
    EXPECT_EQ(camera().position(), Vector3(0.0f, 2.0f, -3.0f));
    EXPECT_NEAR(Vector3::Angle(camera().forward(), toBody), 0.0f, 0.01f);
}

}  // namespace
}  // namespace game_test
