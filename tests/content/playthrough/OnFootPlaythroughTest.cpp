// The game scene played on foot with the desktop keys, checked at each step as a player would see it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/character/animation/AnimationController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using MoveState = Game::Character::CharacterController::Player::MoveState;
using AnimState = AnimationController::AnimState;

// Plays one long script of desktop keys against the simulated clock and samples the player at
// chosen moments. The constructor starts the script, and the test then moves the clock forward
// with RunUntil. The clock cannot go back, so each block starts from the position, stamina and
// health that the block before it left. The accessors ask for the current player body at each
// call, because the body switch late in the script puts another object in its place.
class OnFootPlaythrough : public ::testing::Test {
protected:
    // A script that does not load is a fatal failure raised inside the fixture's constructor, and
    // GoogleTest then skips the test body.
    OnFootPlaythrough() { run.PlayOnFoot(); }

    auto Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }

    GameSceneRun run;
};

TEST_F(OnFootPlaythrough, WalksCrouchesSprintsJumpsSwimsAsTheHumanoidAndDrownsAsTheRobot) {
    ASSERT_TRUE(Body());
    {
        SCOPED_TRACE("walks forward from the start point");
        // The times are absolute readings of the simulated clock, which had already run two frames
        // before the script was started.
        run.RunUntil(2.4);
        EXPECT_NEAR(At().x, 0.0f, 0.3f);
        EXPECT_GT(At().z, -4.0f) << "about seven metres in two seconds";
        EXPECT_LT(At().z, -1.0f);
        EXPECT_EQ(Body()->State(), MoveState::Default);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_FLOAT_EQ(Stamina(), 100.0f) << "walking costs no stamina";
    }
    {
        SCOPED_TRACE("crouches on the spot while the key is held");
        run.RunUntil(2.9);
        // Taken after the walk has ended, so the distance measured half a second later is what the
        // crouch itself moves the body.
        const Vector3 stoppedAt = At();
        run.RunUntil(3.4);
        EXPECT_EQ(Body()->State(), MoveState::Crouch);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Crouch);
        EXPECT_LT((At() - stoppedAt).magnitude(), 0.5f);
        run.RunUntil(3.9);
        EXPECT_EQ(Body()->State(), MoveState::Default) << "stands up when the key is let go";
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
    }
    {
        SCOPED_TRACE("sprints, which costs stamina");
        run.RunUntil(4.6);
        // The start of a half-second window from 4.6 to 5.1: a speed above 6 m/s means that more
        // than 3 m have to be covered in it.
        const float z = At().z;
        run.RunUntil(5.1);
        EXPECT_EQ(Body()->State(), MoveState::Sprint);
        EXPECT_GT((At().z - z) / 0.5f, 6.0f) << "faster than the four metres a second of a walk";
        EXPECT_LT(Stamina(), 100.0f);
        EXPECT_TRUE(Animation().AnimOnGround());
    }
    {
        SCOPED_TRACE("jumps while sprinting and lands");
        // Read while the sprint is still draining stamina, so the check after the jump is
        // one-sided: at least the jump's cost must be gone, and the sprint may have taken more.
        const float before = Stamina();
        run.RunUntil(6.2);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Jump);
        EXPECT_FALSE(Animation().AnimOnGround());
        EXPECT_GT(At().y, 3.0f);
        EXPECT_LE(Stamina(), before - Body()->StaminaPerJump + 0.01f) << "a jump costs its stamina";
        run.RunUntil(9.2);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_NEAR(At().y, 0.0f, 0.1f);
        EXPECT_GT(At().z, 15.0f) << "landed well ahead";
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
    }
    {
        SCOPED_TRACE("turning the camera while standing leaves the body where it is");
        const Vector3 standing = At();
        // Kept to compare directions by dot product: both are unit vectors, so a result above 0.99
        // allows a turn of about eight degrees at most.
        const Vector3 facing = Body()->transform().forward();
        run.RunUntil(9.9);
        EXPECT_LT((At() - standing).magnitude(), 0.05f);
        EXPECT_GT(Vector3::Dot(Body()->transform().forward(), facing), 0.99f);
        run.RunUntil(12.0);
        // Measured from the standing spot, so the signs of x and z alone show which way the turned
        // camera sent the walk.
        const Vector3 walked = At() - standing;
        EXPECT_GT(walked.x, 1.0f) << "walks where the camera now looks: to the right and back";
        EXPECT_LT(walked.z, -1.0f);
    }
    {
        SCOPED_TRACE("walks into the deep pool: the robot sinks and starts to drown, it does not swim");
        run.RunUntil(17.5);
        EXPECT_TRUE(Body()->IsDrowning);
        EXPECT_FALSE(Body()->IsSwiming);
        // The same height of -2.5 separates the two bodies: the robot must be below it, on the
        // floor, and the humanoid further down must be above it.
        EXPECT_LT(At().y, -2.5f) << "on the pool's floor";
        EXPECT_LT(Body()->Health.Current, 100.0f);
    }
    {
        SCOPED_TRACE("the body-switch key brings the humanoid body, which swims");
        run.RunUntil(20.5);
        // The name tells which template the current body was made from, and so shows that the
        // switch has happened before the swimming is checked.
        EXPECT_EQ(Body()->gameObject().name(), "PlayerHumanoid(Clone)");
        EXPECT_TRUE(Body()->IsSwiming);
        EXPECT_FALSE(Body()->IsDrowning);
        EXPECT_GT(At().y, -2.5f) << "afloat, off the floor";
        const Vector3 from = At();
        const float stamina = Stamina();
        const float health = Body()->Health.Current;
        // Compared with the new body's own maximum, as the two bodies need not share one: with a
        // maximum of 100 the health has to be below 95.
        EXPECT_LT(health, Body()->Health.Max - 5.0f) << "the new body goes on with the drowning robot's share";
        run.RunUntil(23.5);
        EXPECT_GT((At() - from).magnitude(), 1.0f) << "swims on while the key is held";
        EXPECT_LT(Stamina(), stamina) << "swimming costs stamina";
        // Not an equality, so health that recovers while swimming passes as well.
        EXPECT_GE(Body()->Health.Current, health) << "a swimmer does not drown";
    }
    {
        SCOPED_TRACE("back in the robot it sinks again and drowns");
        run.RunUntil(25.5);
        EXPECT_EQ(Body()->gameObject().name(), "PlayerRobot(Clone)");
        EXPECT_TRUE(Body()->IsDrowning);
        EXPECT_LT(At().y, -2.5f);
        // Read only after the switch back, so the loss is measured on the robot alone: more than 5
        // points in the two seconds up to 27.5.
        const float health = Body()->Health.Current;
        run.RunUntil(27.5);
        EXPECT_LT(Body()->Health.Current, health - 5.0f) << "loses health as long as it stays under";
        // Still alive at this point, which places the death checked at 36.0 in the further time
        // spent under water.
        EXPECT_FALSE(Body()->IsDead());
        run.RunUntil(36.0);
        EXPECT_TRUE(Body()->IsDead());
        EXPECT_LT(Body()->Health.Current, 0.5f);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Death);
    }
}

}  // namespace
}  // namespace game_test
