// Flight and gliding over the open field, played with the desktop keys on the game scene and checked at
// each step as a player would see it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/modes/Type.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/character/animation/AnimationController.h"
#include "game/weapons/ambient/SpeedEffect.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using AnimState = AnimationController::AnimState;
using MoveState = Game::Character::CharacterController::Player::MoveState;
using CameraType = Game::Character::Modes::Type;

// Each test gets a fresh fixture and so plays the same script from its start. The helpers read the
// live state at each call, so what they return belongs to the moment the last run stopped at.
class FieldPlaythrough : public ::testing::Test {
protected:
    FieldPlaythrough() { run.PlayFile("Field.input"); }

    auto Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }
    static CameraType Camera() { return Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Type(); }
    // The on-foot and the flying fly button, and whether each shows on the screen.
    bool FlyButtonShown(std::size_t which) const {
        // Counts the parents too: a button that is switched on itself still does not show while
        // its panel is hidden.
        return Animation().FlyInputs.at(which)->activeInHierarchy();
    }
    // The button's own switch, whatever its panel does.
    bool FlyButtonOn(std::size_t which) const { return Animation().FlyInputs.at(which)->activeSelf(); }

    GameSceneRun run;
};

TEST_F(FieldPlaythrough, TheFlyKeyAtTheTopOfAJumpFliesOverTheFieldAndFlightOffHighAboveItGlidesDown) {
    ASSERT_TRUE(Body());
    // The tests index this list with 0 for the on-foot button and 1 for the flying one, and at()
    // throws beyond its end.
    ASSERT_EQ(Animation().FlyInputs.size(), 2u);
    {
        SCOPED_TRACE("walks to the lane between the buildings; the on-foot fly button shows");
        run.RunUntil(4.15);
        EXPECT_NEAR(At().x, 5.3f, 0.3f);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_TRUE(FlyButtonShown(0));
        EXPECT_FALSE(FlyButtonShown(1));
    }
    {
        SCOPED_TRACE("the fly key at the top of the jump starts superfly");
        run.RunUntil(5.4);
        EXPECT_TRUE(Body()->IsFlying());
        EXPECT_EQ(Body()->State(), MoveState::Fly);
        EXPECT_TRUE(Animation().IsSuperFlying());
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Fly);
        EXPECT_FALSE(Animation().AnimOnGround());
        EXPECT_GT(At().y, 7.0f);
        EXPECT_NEAR(Stamina(), 100.0f - Body()->StaminaPerJump, 0.1f) << "the jump's cost, nothing for flight";
        // Asks for the button's own switch because the on-foot panel is hidden in flight:
        // FlyButtonShown(0) would be false here even without a cool-down.
        EXPECT_FALSE(FlyButtonOn(0)) << "both fly buttons wait out their cool-down";
        EXPECT_FALSE(FlyButtonOn(1));
    }
    {
        SCOPED_TRACE("flies where the camera looks: up while it looks up");
        // Taken at 5.4 s, so the gains below are made in 1.2 s: a climb of over 2.5 units a second
        // and over 3.3 a second along z.
        const Vector3 from = At();
        run.RunUntil(6.6);
        EXPECT_GT(At().y - from.y, 3.0f);
        EXPECT_GT(At().z - from.z, 4.0f);
        EXPECT_TRUE(FlyButtonShown(1)) << "a second after the toggle the flying panel's button is back";
        EXPECT_FALSE(FlyButtonShown(0)) << "the on-foot panel is hidden while flying";
    }
    {
        SCOPED_TRACE("and on over the open field");
        run.RunUntil(12.4);
        EXPECT_GT(At().z, 35.0f);
        EXPECT_GT(At().y, 14.0f);
        EXPECT_NEAR(At().x, 5.7f, 0.5f) << "straight on between the buildings";
        EXPECT_TRUE(Animation().IsSuperFlying());
        EXPECT_FALSE(Animation().IsGliding()) << "flying is not gliding";
        // A lower bound, not an equality, since stamina may have recovered since the jump.
        EXPECT_GE(Stamina(), 100.0f - Body()->StaminaPerJump) << "flying without sprint costs no stamina";
        EXPECT_EQ(Camera(), CameraType::ThirdPerson);
    }
    {
        SCOPED_TRACE("flight off: the body falls, and once it falls fast high above the ground it glides");
        // Two checks after the switch-off, at 13.0 s and 13.7 s, show that the glide waits for the
        // speed of the fall and does not begin with the end of flight.
        run.RunUntil(13.0);
        EXPECT_FALSE(Body()->IsFlying());
        EXPECT_FALSE(Animation().IsSuperFlying());
        EXPECT_EQ(Body()->State(), MoveState::Default);
        EXPECT_FALSE(Animation().IsGliding()) << "not yet falling fast enough";
        run.RunUntil(13.7);
        EXPECT_TRUE(Animation().IsGliding());
        EXPECT_TRUE(Animation().FlyCameraEnabled());
        EXPECT_EQ(Camera(), CameraType::Fly);
        EXPECT_GT(At().y, 5.0f);
        const Vector3 from = At();
        run.RunUntil(14.0);
        // Distance along z over the 0.3 s from 13.7 s to 14.0 s gives the mean speed; the
        // tolerance of 0.5 allows 0.15 units of travel either way.
        EXPECT_NEAR((At().z - from.z) / 0.3f, Animation().superheroAirSpeed, 0.5f)
            << "carried forward at the gliding speed";
    }
    {
        SCOPED_TRACE("lands in the field: the glide ends and the camera returns");
        run.RunUntil(15.5);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_NEAR(At().y, 0.0f, 0.1f);
        EXPECT_GT(At().z, 35.0f);
        EXPECT_FALSE(Animation().IsGliding());
        EXPECT_FALSE(Animation().FlyCameraEnabled());
        EXPECT_EQ(Camera(), CameraType::ThirdPerson);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_FALSE(Body()->IsDead()) << "a fall from a glide is survived";
    }
}

TEST_F(FieldPlaythrough, AtSpeedTheSpeedLinesComeForwardAroundTheViewAndAtAWalkTheyStayBack) {
    const auto& effect = *engine::GameObject::Find("SpeedEffect")->GetComponent<SpeedEffect>();
    // With the camera as parent, the effect's local z read in the loop is its place relative to
    // the view, whichever way the body flies.
    ASSERT_EQ(effect.transform().parent(), engine::MakeRef(Game::Character::CameraManager::Instance().SceneCamera->transform()))
        << "the lines ride with the camera";
    ASSERT_FALSE(effect.lines.empty());
    float fastest = 0.0f;
    // Starts at the resting place, so it stays there if the lines never come forward.
    float furthest = effect.minZPos;
    while (engine::Time::time() < 15.5) {
        // Stepped one frame at a time, so that each frame's speed is compared with the effect's
        // place in that same frame.
        run.engine.Step();
        const float speed = GameSceneRun::Body()->GetComponent<engine::physics::Rigidbody>()->velocity().magnitude();
        const float z = effect.transform().localPosition().z;
        // At or below the threshold the lines rest exactly at minZPos; the share below is worked
        // out only for speeds above it.
        if (speed <= effect.velocityForEnableEffect) {
            EXPECT_FLOAT_EQ(z, effect.minZPos) << "back at a walk, at " << engine::Time::time();
            continue;
        }
        // The share runs from 0 at the enabling speed to 1 at the maximum, and the min holds it
        // there. If those speeds were 10 and 30, a body at 20 would give 0.5 and put the effect
        // halfway between minZPos and maxZPos.
        const float share = (std::min(speed, effect.velocityForMaxEffect) - effect.velocityForEnableEffect) /
                            (effect.velocityForMaxEffect - effect.velocityForEnableEffect);
        EXPECT_NEAR(z, effect.minZPos + (effect.maxZPos - effect.minZPos) * share, 1e-3f) << engine::Time::time();
        // Each line may lie up to deltaZ either side of lineLocalZPos; the extra 1e-4 is for
        // rounding.
        for (const auto& line : effect.lines)
            EXPECT_NEAR(line->localPosition().z, effect.lineLocalZPos, effect.deltaZ + 1e-4f);
        fastest = std::max(fastest, speed);
        furthest = std::max(furthest, z);
    }
    // These two prove that the loop saw fast frames; a run at walking pace would pass the checks
    // inside it.
    EXPECT_GT(fastest, 15.0f) << "the glide down is fast";
    EXPECT_GT(furthest, -5.0f) << "and brings the lines well forward";
}

TEST_F(FieldPlaythrough, OverTheFlightTheSkyBehindTheViewTurnsSlowlyWithTheGameTime) {
    using engine::render::RenderSettings;
    const auto& camera = *Game::Character::CameraManager::Instance().SceneCamera;
    ASSERT_EQ(camera.clearFlags, engine::render::CameraClearFlags::Skybox) << "the view clears to the sky";
    const auto sky = RenderSettings::skybox();
    ASSERT_TRUE(sky);
    ASSERT_TRUE(sky->mainTexture()) << "a panorama, which shows its turning";
    // Below the first expected angle, so the first comparison holds as well.
    float last = -1.0f;
    for (const double at : {5.4, 12.4, 15.5}) {
        run.RunUntil(at);
        SCOPED_TRACE(at);
        const float rotation = sky->GetFloat("_Rotation");
        // 5.4 s gives 1.89 degrees, 12.4 s gives 4.34 and 15.5 s gives 5.43. The tolerance of 0.02
        // is worth about 0.06 s of game time.
        EXPECT_NEAR(rotation, engine::Time::time() * 0.35f, 0.02f) << "a third of a degree a second";
        EXPECT_GT(rotation, last);
        last = rotation;
    }
}

}  // namespace
}  // namespace game_test
