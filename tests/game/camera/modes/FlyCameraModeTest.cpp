#include "game/camera/modes/FlyCameraMode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/Config.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace game_test {
namespace {

using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using Game::Character::Modes::Type;
using Fly = Game::GlobalComponent::FlyCameraMode;

class FlyCameraMode : public ModeRig {
protected:
    FlyCameraMode() {
        camera().SetPosition(Vector3(5.0f, 2.0f, 0.0f));
        mode = manager->GetCameraModeByType(Type::Fly).As<Fly>();
    }

    // Frames of 1/60 s: one frame in six has no physics step, and the body moves only in those steps.
    void Glide(float seconds) {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kFrame)); ++frame)
            engine.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Ref<Fly> mode;
};

TEST_F(FlyCameraMode, FollowsAGlideBehindTheBodyAtThePitchOfItsDescent) {
    // Gliding forward at 10 m/s, sinking 3 m/s: about 16.7 degrees down.
    const float descent = -std::atan2(3.0f, 10.0f) * Mathf::Rad2Deg;
    body->velocity = Vector3(0.0f, -3.0f, 10.0f);
    manager->SetMode(Type::Fly, false);
    Glide(0.5f);
    // Held behind the body for the first second, pitched along its movement.
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    EXPECT_NEAR(pitch(), descent, 0.5f);
    EXPECT_NEAR(mode->targetVelocity.y, -3.0f, 0.05f);

    // Banking round to +x: once the hold and the stick time-out are over the view swings after the travel.
    body->velocity = Vector3(10.0f, -3.0f, 0.0f);
    Glide(4.0f);
    EXPECT_NEAR(yaw(), 90.0f, 0.5f);
    EXPECT_NEAR(pitch(), descent, 0.5f);
    // The camera looks at the body from 2 m plus the roll-back of 2 m x 0.03 s/m x 10.44 m/s.
    const Vector3 toBody = bodyPosition() - camera().position();
    EXPECT_NEAR(toBody.magnitude(), 2.0f + 2.0f * 0.03f * std::sqrt(109.0f), 0.05f);
    EXPECT_NEAR(Vector3::Angle(toBody, camera().forward()), 0.0f, 1.0f);
}

TEST_F(FlyCameraMode, AGlideThatStartsInAFastFallKeepsTheBodyInViewThroughTheBlend) {
    manager->SetMode(Type::ThirdPersonVehicle, false);
    Glide(1.0f);
    body->velocity = Vector3(0.0f, -15.0f, 6.0f);
    Glide(0.1f);
    manager->SetMode(Type::Fly, false);
    ASSERT_TRUE(manager->InTransition());
    for (int frame = 0; frame < 40; ++frame) {
        Glide(kFrame);
        const Vector3 toBody = bodyPosition() - camera().position();
        // Half the vertical field of view of 60 degrees.
        EXPECT_LT(Vector3::Angle(toBody, camera().forward()), 30.0f) << frame;
    }
}

TEST_F(FlyCameraMode, EveryFlightStartsFromTheBuiltInPresets) {
    manager->SetMode(Type::Fly, false);
    const Ref<Game::Character::Config::Config> config = mode->Configuration();
    ASSERT_TRUE(config);
    config->SetFloat("Default", "FOV", 90.0f);
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(manager->SceneCamera->fieldOfView, 90.0f);

    manager->SetMode(Type::ThirdPersonVehicle, false);
    manager->SetMode(Type::Fly, false);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60.0f);
    engine.RunFor(2.0f);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_FLOAT_EQ(manager->SceneCamera->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace game_test
