// Across the deep pool in the humanoid body and out again by its steps, played with the desktop keys on
// the game scene and checked at each step as a player would see it.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/animation/AnimationController.h"
#include "game/weapons/ambient/UnderwaterEffect.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using AnimState = AnimationController::AnimState;

// The pool's water surface and its rim on the steps' side.
constexpr float kSurface = -0.2f;
// The pool lies on the side where x grows: the body swims once x is past 11, touches the far wall
// beyond 19.5, and has left the pool when x is below the rim's 8.
constexpr float kRimX = 8.0f;

// The checks in a test share one run and one clock. RunUntil takes a point in scene time, not a
// duration, so the times in a test must rise from step to step.
class SwimPlaythrough : public ::testing::Test {
protected:
    // The run is a member, so it already exists here, and both tests start the same recorded input
    // before their first frame.
    SwimPlaythrough() { run.PlayFile("Swim.input"); }

    // Asked anew on each call, because the input switches bodies during the run; a body kept from
    // before the switch would not be the one that swims.
    auto Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }
    // Looks only at layer 0 of the main animator, and only at the state it is in now.
    bool AnimatorIn(const char* state) const {
        return Animation().MainAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // The offset is added to the surface height, so a body that floats lower has a more negative
    // one: -1.0 would give -0.2 - 1.0 = -1.2.
    float SwimHeight() const { return kSurface + Body()->SwimOffset; }

    // The body swims afloat, unharmed.
    void ExpectSwimming() const {
        // These checks don't end the test when they fail, so one call can report several faults,
        // and the caller's trace tells which stretch of the swim they belong to.
        EXPECT_TRUE(Body()->IsSwiming);
        EXPECT_TRUE(AnimatorIn("Swim"));
        EXPECT_FALSE(Body()->IsDrowning);
        EXPECT_FALSE(Animation().AnimOnGround()) << "afloat, not standing on the floor";
        EXPECT_NEAR(At().y, SwimHeight(), 0.05f) << "afloat at its swim height, head above the surface";
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_FLOAT_EQ(Body()->Health.Current, Body()->Health.Max) << "a swimmer does not drown";
    }

    GameSceneRun run;
};

TEST_F(SwimPlaythrough, TheHumanoidBodySwimsAcrossThePoolAndBackAndWalksUpItsStepsOntoTheGround) {
    // Every helper of the fixture dereferences the body, so the test stops here if there is none.
    ASSERT_TRUE(Body());
    {
        SCOPED_TRACE("the body-switch key brings the humanoid body on land, at the start point");
        run.RunUntil(2.5);
        EXPECT_EQ(Body()->gameObject().name(), "PlayerHumanoid(Clone)");
        EXPECT_LT((At() - Vector3(0.0f, 0.0f, -10.0f)).magnitude(), 0.1f);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_FALSE(Body()->IsInWater);
        EXPECT_FALSE(Body()->IsSwiming);
        EXPECT_FLOAT_EQ(Stamina(), 100.0f);
    }
    {
        SCOPED_TRACE("walks to the pool and in by its steps, into deep water, where it swims");
        run.RunUntil(7.5);
        EXPECT_TRUE(Animation().AnimOnGround());
        // Still on the rim's side at 7.5 and past x = 11 at 9.0, so the way down the steps falls
        // between the two checks.
        EXPECT_LT(At().x, kRimX);
        EXPECT_NEAR(At().z, -4.0f, 0.5f) << "in line with the steps";
        run.RunUntil(9.0);
        ExpectSwimming();
        EXPECT_TRUE(Body()->IsInWater);
        EXPECT_GT(At().x, 11.0f);
    }
    {
        SCOPED_TRACE("swims across to the far wall, which costs stamina");
        const float stamina = Stamina();
        run.RunUntil(14.25);
        ExpectSwimming();
        EXPECT_GT(At().x, 19.5f) << "at the far wall";
        // 5.25 is the time swum since the stamina was read, 14.25 - 9.0, and the cost is per
        // second. Moving either time means changing this factor too. At a cost of 2 per second, 95
        // would fall to 84.5.
        EXPECT_NEAR(Stamina(), stamina - Body()->StaminaPerSwim * 5.25f, 0.1f);
        run.RunUntil(15.0);
        ExpectSwimming();
        EXPECT_GT(At().x, 19.5f) << "keeps afloat there while no key is held";
    }
    {
        SCOPED_TRACE("turns about and swims back to the steps");
        const float x = At().x;
        run.RunUntil(21.75);
        ExpectSwimming();
        // Both bounds matter: at least 7 back from the far wall, yet still past x = 11, where the
        // water is deep enough to swim.
        EXPECT_LT(At().x, x - 7.0f);
        EXPECT_GT(At().x, 11.0f);
        EXPECT_NEAR(At().z, -4.0f, 1.5f) << "in line with the steps";
    }
    {
        SCOPED_TRACE("at the steps it stops swimming and walks up them, still in the water");
        run.RunUntil(23.25);
        EXPECT_FALSE(Body()->IsSwiming);
        EXPECT_TRUE(AnimatorIn("Grounded")) << "walks, no longer swims";
        EXPECT_TRUE(Body()->IsInWater);
        EXPECT_TRUE(Animation().AnimOnGround());
        // Together with the next check this puts the body between its swim height and the surface:
        // lifted by the steps but not yet out. The two can hold together only if the swim offset
        // is below -0.2.
        EXPECT_GT(At().y, SwimHeight() + 0.2f) << "higher up than it swam";
        EXPECT_LT(At().y, kSurface);
        const float stamina = Stamina();
        const float y = At().y;
        run.RunUntil(24.25);
        EXPECT_GT(At().y, y + 0.5f) << "climbing";
        // Not less, rather than equal, so stamina that recovers on the way up passes too.
        EXPECT_GE(Stamina(), stamina) << "walking up costs no stamina";
        EXPECT_FALSE(Body()->IsDrowning);
    }
    {
        SCOPED_TRACE("out of the water and on the ground beyond the rim");
        run.RunUntil(25.5);
        EXPECT_LT(At().x, kRimX - 0.5f);
        EXPECT_NEAR(At().y, 0.0f, 0.05f);
        EXPECT_FALSE(Body()->IsInWater);
        EXPECT_FALSE(Body()->IsSwiming);
        EXPECT_FALSE(Body()->IsDrowning);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_TRUE(AnimatorIn("Grounded"));
        EXPECT_FLOAT_EQ(Body()->Health.Current, Body()->Health.Max);
        // A second passes before the position is taken, so that the end of the walk is not counted
        // as drift in the second that follows.
        run.RunUntil(26.5);
        const Vector3 standing = At();
        run.RunUntil(27.5);
        EXPECT_LT((At() - standing).magnitude(), 0.05f) << "stands where the key was let go";
        EXPECT_NEAR(At().y, 0.0f, 0.05f);
    }
}

// Steps frame by frame instead of using RunUntil, because the view may change at any frame and
// each one has to match either the underwater look or the scene's own. The scene's look is read
// before the first step, while the effect has not yet run.
TEST_F(SwimPlaythrough, WithTheCameraUnderTheSurfaceTheViewIsUnderWaterAndOutOfItTheScenesLookComesBack) {
    using engine::render::RenderSettings;
    const auto& underwater = *Game::GlobalComponent::UnderwaterEffect::Instance();
    const auto& camera = *Game::Character::CameraManager::Instance().SceneCamera;
    const engine::Color background = camera.backgroundColor;
    const auto clear = camera.clearFlags;
    const bool fog = RenderSettings::fog();
    const engine::Color fogColor = RenderSettings::fogColor();
    int wentUnder = 0;
    int cameUp = 0;
    bool under = false;
    while (engine::Time::time() < 27.5) {
        run.engine.Step();
        const float cameraHeight = camera.transform().position().y;
        // Counts changes, not frames. The new state is stored first, so it picks the counter: off,
        // on, on, off gives one dip and one rise.
        if (underwater.EffectEnabled() != under) {
            under = underwater.EffectEnabled();
            ++(under ? wentUnder : cameUp);
        }
        // Checked in one direction only: a camera below this height may still have the effect off,
        // since the surface height alone does not decide it here.
        if (cameraHeight > kSurface) {
            EXPECT_FALSE(under) << "above the surface the view is never under water, at " << engine::Time::time();
        }
        if (under) {
            EXPECT_TRUE(RenderSettings::fog());
            EXPECT_EQ(RenderSettings::fogColor(), underwater.FogColor) << "the pool's colour closes in";
            // The fog ends at the effect's start distance and begins at a quarter of it: with 20,
            // it runs from 5 to 20.
            EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), underwater.FogStartDistance);
            EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), underwater.FogStartDistance * 0.25f);
            EXPECT_EQ(camera.backgroundColor, underwater.FogColor) << "behind it, the same colour";
        } else {
            // Holds before the first dip as well as after each rise, so anything left over from
            // the effect fails in the very frame it ends.
            EXPECT_EQ(RenderSettings::fog(), fog);
            EXPECT_EQ(RenderSettings::fogColor(), fogColor);
            EXPECT_EQ(camera.backgroundColor, background) << "the sky as it was";
            EXPECT_EQ(camera.clearFlags, clear);
        }
    }
    // Without at least one dip, the underwater checks in the loop would never have run and the
    // test would pass without proving them.
    EXPECT_GE(wentUnder, 1) << "the swimmer's camera dips under the surface";
    EXPECT_EQ(cameUp, wentUnder) << "and comes up again each time";
    EXPECT_FALSE(under) << "on land at the end";
}

}  // namespace
}  // namespace game_test
