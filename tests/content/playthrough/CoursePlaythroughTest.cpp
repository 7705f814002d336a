// The obstacle course played with the desktop keys on the game scene, checked at each step as a player
// would see it: the ramp, the two vaults, the high block, the climbing wall and its top.

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/character/animation/AnimationController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::ObstacleType;
using AnimState = AnimationController::AnimState;

// Plays one key script through the whole course. The blocks of the test share that run, so each
// starts where the one before left the body, and their times must keep rising and match the
// script.
class CoursePlaythrough : public ::testing::Test {
protected:
    CoursePlaythrough() { run.PlayFile("Course.input"); }

    auto Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }
    // The vault clip switches the body's collider off when the climb starts and on again at its end.
    bool ColliderOn() const { return Body()->template GetComponent<engine::physics::Collider>()->enabled(); }
    // Both vaults put the body in the same Obstacle state, so the animator's state on layer 0 is
    // what tells the low vault from the medium one.
    bool AnimatorIn(const char* state) const {
        return Animation().MainAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    // Runs on to `seconds` and checks that the body stands on the ground in its walking state.
    void StandsAt(double seconds) {
        run.RunUntil(seconds);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
    }

    GameSceneRun run;
};

TEST_F(CoursePlaythrough, JumpsOntoTheRampVaultsBothObstaclesJumpsAtTheHighBlockAndClimbsTheWallOntoItsTop) {
    ASSERT_TRUE(Body());
    {
        SCOPED_TRACE("walks from the start point to beside the ramp");
        StandsAt(4.0);
        EXPECT_NEAR(At().x, -8.3f, 0.5f);
        EXPECT_NEAR(At().z, -4.0f, 0.5f);
        EXPECT_FLOAT_EQ(Stamina(), 100.0f);
    }
    {
        SCOPED_TRACE("jumps and lands on the ramp, where it stands");
        run.RunUntil(5.4);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Jump);
        EXPECT_FALSE(Animation().AnimOnGround());
        // The price of a jump is read from the player and not written as a number, so retuning it
        // does not break the check. The walk before left stamina at its full 100.
        EXPECT_NEAR(Stamina(), 100.0f - Body()->StaminaPerJump, 0.1f);
        StandsAt(8.5);
        EXPECT_GT(At().y, 1.0f) << "on the ramp's slope, not the ground beside it";
        EXPECT_LT(At().y, 1.6f);
        EXPECT_GT(At().z, -1.0f);
        EXPECT_LT(At().z, 5.0f);
        // Half a second without keys may move the body by less than 5 cm, so a slow slide down the
        // slope fails here.
        const Vector3 standing = At();
        run.RunUntil(9.0);
        EXPECT_LT((At() - standing).magnitude(), 0.05f) << "stands still on the slope";
    }
    {
        SCOPED_TRACE("walks down to the obstacles' lane");
        StandsAt(14.4);
        EXPECT_NEAR(At().x, 3.0f, 0.3f);
        EXPECT_LT(At().z, -2.5f) << "in front of the low obstacle";
    }
    {
        SCOPED_TRACE("jump in front of the low obstacle vaults it");
        // Read just before the jump key. The check after the vault only forbids a loss, so stamina
        // that refills in the meantime does not fail it.
        const float stamina = Stamina();
        // A moment in the middle of the vault: the collider is off and the body is on top of the
        // obstacle. By 16.2 s the clip is over, so moving either time may miss what is checked
        // here.
        run.RunUntil(14.7);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Obstacle);
        EXPECT_EQ(Animation().CurrentObstacle().Type, ObstacleType::ObstacleLow);
        EXPECT_TRUE(AnimatorIn("ClimbLow"));
        EXPECT_FALSE(ColliderOn()) << "the clip has started the climb";
        EXPECT_NEAR(At().y, 0.9f, 0.05f) << "on the obstacle's top";
        EXPECT_NEAR(At().z, -2.0f, 0.2f);
        StandsAt(16.2);
        // If the clip ended without switching the collider back on, the body would go on without
        // it, so this is checked after both vaults.
        EXPECT_TRUE(ColliderOn()) << "the clip has ended the climb";
        EXPECT_GT(At().z, -1.5f) << "over it and walking on";
        EXPECT_NEAR(At().y, 0.0f, 0.05f);
        EXPECT_GE(Stamina(), stamina) << "a vault is not a jump: it costs no stamina";
    }
    {
        SCOPED_TRACE("jump in front of the medium obstacle vaults it with the medium vault");
        StandsAt(17.2);
        EXPECT_LT(At().z, 3.7f) << "stopped at its face";
        run.RunUntil(17.6);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Obstacle);
        EXPECT_EQ(Animation().CurrentObstacle().Type, ObstacleType::ObstacleMedium);
        EXPECT_TRUE(AnimatorIn("ClimbMedium"));
        EXPECT_NEAR(At().y, 1.3f, 0.05f);
        StandsAt(19.3);
        EXPECT_TRUE(ColliderOn());
        EXPECT_GT(At().z, 4.3f);
    }
    {
        SCOPED_TRACE("the high block is too high to vault: the jump is an ordinary one");
        StandsAt(19.9);
        EXPECT_LT(At().z, 9.0f) << "stopped at its face";
        // Taken again for this jump, because earlier jumps and any recovery have changed the
        // stamina since the start.
        const float stamina = Stamina();
        run.RunUntil(20.2);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Jump);
        // The block is still recognised as an obstacle, of the high type, but the body's state is
        // Jump. Recognising an obstacle and vaulting it are thus separate, and only the low and
        // medium types lead to a vault here.
        EXPECT_EQ(Animation().CurrentObstacle().Type, ObstacleType::ObstacleHigh);
        EXPECT_TRUE(ColliderOn());
        // Unlike the vaults, this jump costs the usual stamina, which confirms that it took the
        // ordinary path.
        EXPECT_NEAR(Stamina(), stamina - Body()->StaminaPerJump, 0.1f);
        StandsAt(22.4);
        EXPECT_GT(At().z, 11.0f) << "landed beyond it";
    }
    {
        SCOPED_TRACE("a jump at the climbing wall hangs the body on it, and W climbs");
        StandsAt(25.9);
        EXPECT_NEAR(At().x, -3.9f, 0.3f);
        EXPECT_LT(At().z, 13.5f);
        run.RunUntil(26.5);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_TRUE(Animation().hasWall());
        EXPECT_FALSE(Animation().AnimOnGround());
        // The height soon after the body takes hold. It must gain more than 1 m by 29.0 s, which
        // tells climbing from merely hanging on the wall.
        const float low = At().y;
        run.RunUntil(29.0);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_GT(At().y, low + 1.0f) << "climbs up the face";
        // The body is still in front of the face at 13.5. The same bound is checked from the other
        // side once it stands on top, so crossing it marks the step over the edge.
        EXPECT_LT(At().z, 13.5f);
    }
    {
        SCOPED_TRACE("at the top edge it is lifted over and stands on the wall's flat top");
        StandsAt(31.5);
        EXPECT_NEAR(At().y, 6.0f, 0.05f);
        EXPECT_GT(At().z, 13.5f);
        EXPECT_LT(At().z, 14.5f);
        // No wall held and no tween running means the lift over the edge has finished and the body
        // is back under ordinary movement, not just passing through the right spot.
        EXPECT_FALSE(Animation().hasWall());
        EXPECT_FALSE(Animation().IsTweening());
        // The body must stay within 5 cm of this point for another 1.5 s, so sliding off or
        // catching the wall again would show.
        const Vector3 top = At();
        StandsAt(33.0);
        EXPECT_LT((At() - top).magnitude(), 0.05f) << "and stays there";
    }
}

}  // namespace
}  // namespace game_test
