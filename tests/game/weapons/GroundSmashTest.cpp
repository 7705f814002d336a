// The giant robot's ground smash: its clip's blow sets off the smash explosion in front of the body.

#include <gtest/gtest.h>

#include "content/templates/Players.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;

// Adds nothing to the player fixture; it gives the suite its own name.
class GroundSmash : public game_test::PlayerFixture {};

TEST_F(GroundSmash, TheBlowHurtsAndKnocksDownWhoStandsInFrontAndSparesTheGiant) {
    AddGround(0.0f);
    const auto giant = AddPlayer(content::kPlayerRobotGiantTemplate, Vector3::zero());
    // Both bodies stand straight ahead along +Z, at 3 and 9 m, so the smash's reach has to end
    // between them.
    const auto near = AddHumanoid("Near", Vector3(0.0f, 0.0f, 3.0f));
    const auto far = AddHumanoid("Far", Vector3(0.0f, 0.0f, 9.0f));
    engine.RunFrames(5);
    const auto animation = giant->GetComponent<Game::Character::CharacterController::AnimationController>();
    ASSERT_TRUE(animation->SmashPrefab) << "the giant smashes the ground";
    // Called directly instead of waiting for the clip. No frame runs before the checks, so the
    // explosion must go off, hurt and knock down within this call.
    animation->Smash();
    EXPECT_LT(near->Health.Current, near->Health.Max);
    EXPECT_TRUE(near->CurrentRagdoll()) << "knocked down";
    EXPECT_EQ(near->LastHitOwner, Ref<HitEntity>(giant));
    EXPECT_FLOAT_EQ(far->Health.Current, far->Health.Max) << "out of the smash's reach";
    EXPECT_FLOAT_EQ(giant->Health.Current, giant->Health.Max);
    EXPECT_FALSE(giant->CurrentRagdoll());
}

}  // namespace
