// Flight in the game scene with the desktop keys: take off from a jump, fly forward, stop and fall back.

#include <gtest/gtest.h>

#include "game/character/animation/AnimationController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using AnimState = Game::Character::CharacterController::AnimationController::AnimState;
using MoveState = Game::Character::CharacterController::Player::MoveState;

// Jump, press the fly key in the air, fly forward, then press it again to drop out of flight.
constexpr std::string_view kFlight = R"(time 0.5
key down Space
time 0.6
key up Space
time 0.9
key down T
time 1.0
key up T
time 1.2
key down W
time 3
key up W
time 3.2
key down T
time 3.3
key up T
)";

TEST(FlightPlaythrough, TheFlyKeyInTheAirHoldsTheHeightWhileFlyingForwardAndAgainDropsOutOfFlight) {
    GameSceneRun run;
    run.Play(kFlight);
    const auto& body = GameSceneRun::Body();
    const auto& animation = *body->GetAnimationController();

    run.RunUntil(1.4);
    EXPECT_TRUE(body->IsFlying());
    EXPECT_EQ(body->State(), MoveState::Fly);
    EXPECT_EQ(animation.CurAnimState(), AnimState::Fly);
    const Vector3 takeOff = body->transform().position();
    EXPECT_GT(takeOff.y, 4.0f) << "up in the air";

    run.RunUntil(2.9);
    const Vector3 flown = body->transform().position();
    EXPECT_NEAR(flown.y, takeOff.y, 0.3f) << "flight holds the height";
    EXPECT_GT(flown.z - takeOff.z, 6.0f) << "and carries the body forward";
    EXPECT_FALSE(animation.AnimOnGround());

    run.RunUntil(3.6);
    EXPECT_FALSE(body->IsFlying());
    EXPECT_EQ(body->State(), MoveState::Default);
    run.RunUntil(6.0);
    EXPECT_TRUE(animation.AnimOnGround());
    EXPECT_NEAR(body->transform().position().y, 0.0f, 0.1f) << "fell back to the ground";
    EXPECT_EQ(animation.CurAnimState(), AnimState::Move);
}

}  // namespace
}  // namespace game_test
