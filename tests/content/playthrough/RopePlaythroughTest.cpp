// The rope in the game scene with the desktop keys: shot at the tower's face, the flight along it, hanging
// there and climbing onto the top, checked at each step as a player would see it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Vector3.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/rope/Rope.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using AnimState = AnimationController::AnimState;
using RopeShootState = AnimationController::RopeShootState;

// The rope tower: 3 x 3 m at (-20, 0), 20 m high; its face towards the start point is the one at x = -18.5.
constexpr float kTowerX = -20.0f;
constexpr float kTowerZ = 0.0f;
constexpr float kTowerHalf = 1.5f;
constexpr float kTowerTop = 20.0f;
constexpr float kFaceX = kTowerX + kTowerHalf;

class RopePlaythrough : public ::testing::Test {
protected:
    const auto& Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    const RopeNamespace::Rope& Line() const { return *Animation().rope; }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }
    bool OnTheTowersTop(const Vector3& p) const {
        return std::abs(p.x - kTowerX) < kTowerHalf && std::abs(p.z - kTowerZ) < kTowerHalf &&
               std::abs(p.y - kTowerTop) < 0.1f;
    }

    GameSceneRun run;
};

TEST_F(RopePlaythrough, TheRopeFliesTheRobotToTheTowersFaceWhereItHangsThenItClimbsOntoTheTop) {
    run.PlayFile("Rope.input");
    ASSERT_TRUE(Body());
    ASSERT_TRUE(Animation().rope);
    const Vector3 start = At();
    {
        SCOPED_TRACE("turning the camera towards the tower leaves the body on the start point");
        run.RunUntil(1.45);
        EXPECT_LT((At() - start).magnitude(), 0.05f);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Default);
        EXPECT_FALSE(Line().RopeEnabled());
        EXPECT_FLOAT_EQ(Stamina(), 100.0f);
    }
    {
        SCOPED_TRACE("the shot hits the tower's face high up and the body turns to it and leaps");
        run.RunUntil(1.7);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::FlyStarting);
        EXPECT_TRUE(Animation().IsRopeFlying());
        EXPECT_TRUE(Line().RopeEnabled()) << "the rope unrolls towards the face";
        const Vector3 hit = Animation().RopeTarget().point;
        EXPECT_NEAR(hit.x, kFaceX, 0.05f);
        EXPECT_GT(hit.y, 10.0f);
        EXPECT_LT(hit.y, kTowerTop);
        const Vector3 towards = Vector3(hit.x - start.x, 0.0f, hit.z - start.z).normalized();
        EXPECT_GT(Vector3::Dot(Body()->transform().forward(), towards), 0.98f) << "faces the tower";
        EXPECT_LE(Stamina(), 100.0f - Animation().StaminaCost) << "the shot costs its stamina";
        EXPECT_GT(At().y, 0.5f) << "the launch lifts it off the ground";
    }
    const float staminaAfterShot = Stamina();
    {
        SCOPED_TRACE("it flies along the rope behind the fly camera");
        run.RunUntil(2.5);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Flying);
        EXPECT_TRUE(Animation().FlyCameraEnabled());
        const Vector3 early = At();
        run.RunUntil(3.3);
        EXPECT_LT(At().x, early.x - 4.0f) << "closing on the tower";
        EXPECT_TRUE(Line().RopeEnabled());
        EXPECT_FALSE(Animation().AnimOnGround());
    }
    {
        SCOPED_TRACE("it ends hanging on the face, the rope let go");
        run.RunUntil(4.2);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Default);
        EXPECT_FALSE(Animation().IsRopeFlying());
        EXPECT_FALSE(Line().RopeEnabled());
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_TRUE(Animation().hasWall());
        EXPECT_FALSE(Animation().FlyCameraEnabled()) << "the camera left its fly mode";
        const Vector3 hanging = At();
        EXPECT_NEAR(hanging.x, kFaceX + 0.3f, 0.25f) << "against the face";
        EXPECT_LT(std::abs(hanging.z - kTowerZ), kTowerHalf);
        EXPECT_NEAR(hanging.y, Animation().RopeTarget().point.y, 1.0f);
        EXPECT_LT(Body()->transform().forward().x, -0.99f) << "facing into the face";
        run.RunUntil(4.45);
        EXPECT_LT((At() - hanging).magnitude(), 0.02f) << "it hangs without sliding";
        EXPECT_GE(Stamina(), staminaAfterShot) << "only the shot cost stamina";
    }
    {
        SCOPED_TRACE("it climbs up the face while forward is held");
        const float from = At().y;
        run.RunUntil(8.0);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_GT(At().y, from + 2.0f);
        EXPECT_NEAR(At().x, kFaceX + 0.3f, 0.25f);
    }
    {
        SCOPED_TRACE("over the edge it stands on the tower's flat top and stays there");
        run.RunUntil(12.5);
        EXPECT_TRUE(OnTheTowersTop(At())) << At().x << " " << At().y << " " << At().z;
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_FALSE(Animation().hasWall());
        run.RunUntil(14.0);
        EXPECT_TRUE(OnTheTowersTop(At())) << At().x << " " << At().y << " " << At().z;
        EXPECT_FALSE(Body()->IsDead());
        EXPECT_FLOAT_EQ(Body()->Health.Current, 100.0f) << "no fall on the way";
    }
}

}  // namespace
}  // namespace game_test
