#include <gtest/gtest.h>

#include "tests/game/vehicles/mechs/MechFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Mech::DrivableMech;

class MechAnimationController : public MechFixture {};

// Getting out sits the mech down and its animator stops 2.8 s later; a driver back in before then keeps it
// going, and the mech walks.
TEST_F(MechAnimationController, ADriverBackInBeforeTheAnimatorStopsCanWalk) {
    struct Case {
        float outFor;
        const char* name;
    };
    const Case cases[] = {{0.5f, "back at once"}, {2.0f, "back just before the stop"}, {3.5f, "back after the stop"}};
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<DrivableMech> mech = DriveMech(Vector3(x, 0.0f, 0.0f));
        const auto animator = mech->AnimationController->animator;
        mech->GetOut();
        engine.RunFor(c.outFor);
        EXPECT_EQ(animator->enabled(), c.outFor < Game::Mech::MechAnimationController::DisableAnimatorDelay);
        mech->Drive(nullptr);
        engine.RunFor(content::kMechRiseSeconds + 0.3f);
        // Past the stop that the sit-down set up.
        engine.RunFor(Game::Mech::MechAnimationController::DisableAnimatorDelay);
        EXPECT_TRUE(animator->enabled());
        const float z = mech->transform().position().z;
        Stick(0.0f, 1.0f);
        engine.RunFor(1.0f);
        Stick(0.0f, 0.0f);
        EXPECT_LT(mech->transform().position().z, z - 0.5f * content::kMechWalkSpeed);
        mech->GetOut();
        engine.RunFor(0.2f);
        x += 15.0f;
    }
}

// Standing up turns a mech upright to face the world's forward axis; sitting down again stops the animator.
TEST_F(MechAnimationController, StandingUpFacesTheWorldsForwardAxisUpright) {
    const Ref<DrivableMech> mech = TakeMech(Vector3::zero());
    mech->transform().SetRotation(engine::Quaternion::Euler(0.0f, 70.0f, 0.0f));
    engine.RunFor(0.2f);
    mech->Drive(nullptr);
    EXPECT_LT(std::abs(Yaw(mech)), 0.5f);
    engine.RunFor(0.5f);
    mech->GetOut();
    engine.RunFor(Game::Mech::MechAnimationController::DisableAnimatorDelay + 0.1f);
    EXPECT_FALSE(mech->AnimationController->animator->enabled());
    EXPECT_TRUE(mech->AnimationController->OnGround);
}

}  // namespace
}  // namespace game_test
