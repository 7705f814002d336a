/*
 * Tests the camera mode for a dead character, which circles the body while looking down at it, and
 * the way back to the starting mode. Each test switches the mode through the manager, runs long
 * enough for movement and blend to settle, and only then measures angles and distances.
 */
#include "game/camera/modes/DeadCameraMode.h"

#include <gtest/gtest.h>

#include "engine/core/Vector3.h"
#include "game/camera/config/Config.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::Modes::CameraMode;
using Game::Character::Modes::Type;
using Dead = Game::Character::Modes::DeadCameraMode;

class DeadCameraMode : public ModeRig {
protected:
    DeadCameraMode() {
        // 5 m from the body, which lies at the origin.
        camera().SetPosition(Vector3(0.0f, 3.0f, -4.0f));
        mode = manager->GetCameraModeByType(Type::Dead).As<Dead>();
    }

    Ref<Dead> mode;
};

TEST_F(DeadCameraMode, CirclesTheBodyLookingDownAndClosesToItsDistanceOnlyWithCollision) {
    struct Case {
        bool collision;
        float distance;
    };
    for (const Case& c : {Case{true, 2.0f}, Case{false, 5.0f}}) {
        // Clearing the mode first makes the next SetMode a real switch in the second round too,
        // since setting the current mode again does nothing. The camera also goes back to its 5 m
        // start.
        manager->SetMode(Ref<CameraMode>(), false);
        camera().SetPosition(Vector3(0.0f, 3.0f, -4.0f));
        manager->SetMode(Type::Dead, false);
        mode->Configuration()->SetBool("Default", "Collision", c.collision);
        engine.RunFor(4.0f);
        const float before = yaw();
        // One second at 0.5 rad a second is 0.5 x 57.3 = 28.65 degrees.
        engine.RunFor(1.0f);
        // 0.5 rad a second round the body, 50 degrees down.
        EXPECT_NEAR(yaw() - before, 28.65f, 0.5f) << c.collision;
        EXPECT_NEAR(pitch(), -50.0f, 0.01f) << c.collision;
        EXPECT_NEAR(Vector3::Distance(camera().position(), bodyPosition()), c.distance, 0.01f) << c.collision;
        const Vector3 toBody = Vector3::Normalize(bodyPosition() - camera().position());
        EXPECT_NEAR(Vector3::Angle(toBody, camera().forward()), 0.0f, 0.1f) << c.collision;
    }
}

TEST_F(DeadCameraMode, RevivingSwitchesBackToTheStartingModeOnceTheBlendEnds) {
    const Ref<CameraMode> start = manager->GetCameraModeByType(Type::ThirdPersonVehicle);
    // ResetCameraMode below returns to the mode stored here.
    manager->ActivateModeOnStart = start;
    manager->SetMode(start, false);
    // Pulling in from 5 m to 2 m by 5 % a physics step.
    engine.RunFor(4.0f);
    const Vector3 behind = camera().position();

    manager->SetMode(Type::Dead, false);
    engine.RunFor(3.0f);
    // Shows that the dead mode really moved the camera, so that finding it behind the body again
    // later means something.
    EXPECT_GT(Vector3::Distance(camera().position(), behind), 1.0f);

    manager->ResetCameraMode();
    EXPECT_EQ(manager->GetCurrentCameraMode(), start);
    EXPECT_FALSE(mode->gameObject().activeSelf());
    engine.RunFor(2.0f);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_LT(Vector3::Distance(camera().position(), behind), 0.01f);
    EXPECT_NEAR(yaw(), 0.0f, 0.1f);
}

}  // namespace
}  // namespace game_test
