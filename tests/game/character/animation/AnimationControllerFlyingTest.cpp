/*
 * Checks how the controller flies a body: the pitch cap, entering and leaving superfly, collision
 * checks, steering, the one-step wall state and gliding. The pitch cap is a static function tested
 * with plain values; the other tests share a fixture that settles one body on a wide floor with
 * superfly allowed. They write the driver's input or move the rigidbody, step the engine so that
 * the controller acts on it, then read the state back. Without that step they would read the state
 * from before the change.
 */
#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/character/animation/AnimationController.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using engine::Vector3;
using game_test::AnimationFixture;
using Controller = Game::Character::CharacterController::AnimationController;

// Angles run from 0 to 360, so a plain minimum would spoil nose-up pitches: 355 is 5 degrees up
// and has to stay 355, not drop to 5. The cap works on the half below 180, where 10, 90 and 179
// come out as 5.
TEST(AnimationControllerFlyingMath, NearTheGroundThePitchIsCappedNoseDownOnlyAcrossZeroAndThreeSixty) {
    struct Case {
        float pitch;
        float expected;
    };
    // Positive pitches lean the nose down; nose-up ones read just below 360.
    const Case cases[] = {{0.0f, 0.0f},     {3.0f, 3.0f},    {5.0f, 5.0f},     {10.0f, 5.0f},
                          {90.0f, 5.0f},    {179.0f, 5.0f},  {181.0f, 181.0f}, {300.0f, 300.0f},
                          {355.0f, 355.0f}, {359.9f, 359.9f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Controller::ClampFlyPitch(c.pitch, 5.0f), c.expected) << c.pitch;
}

class AnimationControllerFlying : public AnimationFixture {
protected:
    // The half second settles the body on the floor, so the first input finds it at rest.
    AnimationControllerFlying() {
        AddGround(0.0f, 0.0f, 0.0f, {200.0f, 1.0f, 200.0f});
        body = AddBody({0.0f, 0.0f, 0.0f});
        body.controller->UseSuperFly = true;
        for (const char* name : {"Fly", "Land"})
            body.controller->FlyInputs.push_back(engine::GameObject::Create(name));
        engine.RunFor(0.5f);
    }
    // Runs one fixed step, enough for the controller to read the flag, so the mode can be checked
    // as soon as this returns.
    void SetFlying(bool on) {
        body.driver->input.fly = on;
        engine.Step(engine::Time::fixedDeltaTime());
    }

    Body body;
};

TEST_F(AnimationControllerFlying, SuperflyFollowsTheFlyModeWithItsDragEventsAndControls) {
    int starts = 0;
    int stops = 0;
    body.controller->StartSuperFlyEvent.Add([&] { ++starts; });
    body.controller->StopSuperFlyEvent.Add([&] { ++stops; });
    // Read before take-off, because flight swaps the drag for 1 and leaving flight has to bring
    // back this very value.
    const float drag = body.rigidbody->drag;
    // Past the controls' cooldown from the start of the game.
    engine.RunFor(1.0f);

    SetFlying(true);
    EXPECT_TRUE(body.controller->IsSuperFlying());
    EXPECT_FLOAT_EQ(body.rigidbody->drag, 1.0f);
    EXPECT_FALSE(body.controller->FlyInputs[0]->activeSelf());
    // Off again within the controls' cooldown: the controls stay as they were.
    SetFlying(false);
    EXPECT_FALSE(body.controller->IsSuperFlying());
    EXPECT_FLOAT_EQ(body.rigidbody->drag, drag);
    EXPECT_FALSE(body.controller->FlyInputs[0]->activeSelf());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    // After the cooldown the controls come back by themselves.
    engine.RunFor(1.1f);
    // No input changes during the wait, so the controls return through the controller's own update
    // and not through another toggle.
    EXPECT_TRUE(body.controller->FlyInputs[0]->activeSelf());
}

TEST_F(AnimationControllerFlying, CollisionsKnockASuperflyingBodyDownUnlessItsFlightMakesItImmune) {
    engine.RunFor(1.0f);
    struct Case {
        bool flying;
        bool immuneOnFly;
        bool checked;
    };
    // The first row shows that the immunity flag counts for nothing on the ground. The last two
    // differ in the flag alone, so it is what turns the check off in flight.
    const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        body.controller->RDCollInvulOnFly = c.immuneOnFly;
        SetFlying(c.flying);
        ASSERT_EQ(body.controller->IsSuperFlying(), c.flying);
        EXPECT_EQ(body.controller->NeedCollisionCheckInCurrentState(), c.checked)
            << c.flying << " " << c.immuneOnFly;
    }
}

TEST_F(AnimationControllerFlying, TheStickFliesTheBodyAndWithoutItTheBodyDriftsAndSlows) {
    SetFlying(true);
    body.rigidbody->SetPosition({0.0f, 20.0f, 0.0f});
    HoldForward(body, 1.0f);
    engine.RunFor(1.0f);
    const Vector3 flying = body.rigidbody->velocity();
    // Without sprint the body is expected to reach 0.8 of SuperFlySpeed.
    EXPECT_NEAR(flying.z, body.controller->SuperFlySpeed * 0.8f, 1.0f);
    EXPECT_NEAR(flying.y, 0.0f, 0.5f);

    HoldForward(body, 0.0f);
    engine.RunFor(1.0f);
    const float drifting = body.rigidbody->velocity().z;
    EXPECT_GT(drifting, 1.0f);
    EXPECT_LT(drifting, flying.z);
    // Free fall over the two seconds would cost almost 20 m, so staying above 18 shows that flight
    // holds the body up.
    EXPECT_GT(body.object->transform().position().y, 18.0f);
}

TEST_F(AnimationControllerFlying, SprintingNearTheGroundNeverNosesDownMoreThanTheCapButMayNoseUp) {
    SetFlying(true);
    HoldForward(body, 1.0f, true);
    // Ten metres down and ten ahead asks for a 45 degree dive, well past the 5 degree cap.
    body.driver->input.lookPos = body.object->transform().position() + Vector3(0.0f, -10.0f, 10.0f);
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_LE(engine::Mathf::DeltaAngle(0.0f, body.object->transform().eulerAngles().x), 5.01f);

    body.driver->input.lookPos = body.object->transform().position() + Vector3(0.0f, 10.0f, 10.0f);
    engine.Step(engine::Time::fixedDeltaTime());
    // DeltaAngle gives a signed turn, so a nose-up 340 reads as -20. The same 45 degrees upwards
    // passes 20 within one step, as the cap leaves it alone.
    EXPECT_LT(engine::Mathf::DeltaAngle(0.0f, body.object->transform().eulerAngles().x), -20.0f);
}

TEST_F(AnimationControllerFlying, AfterGettingUpTheNextFlyStepCountsAsNearAWallAndKeepsTheBodysTurn) {
    SetFlying(true);
    body.rigidbody->SetPosition({0.0f, 20.0f, 0.0f});
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_FALSE(body.controller->FlyNearWalls());
    // Makes the next fly step count as near a wall. That step uses the mark up, so the one after
    // it sees open air again.
    body.controller->ResetCollisionNormal();
    HoldForward(body, 1.0f, true);
    body.driver->input.lookPos = body.object->transform().position() + Vector3(0.0f, -10.0f, 10.0f);
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_TRUE(body.controller->FlyNearWalls());
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, body.object->transform().eulerAngles().x), 0.0f, 0.5f);
    // Away from walls again the sprint pitches the body towards the look point.
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_FALSE(body.controller->FlyNearWalls());
    EXPECT_GT(engine::Mathf::DeltaAngle(0.0f, body.object->transform().eulerAngles().x), 20.0f);
}

TEST_F(AnimationControllerFlying, GlidingNeedsFiveMetresOfAirBelowAndOnceOnIsNotProbedAgain) {
    EXPECT_FALSE(body.controller->EnoughHeightForGlide());
    body.rigidbody->SetPosition({0.0f, 20.0f, 0.0f});
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_TRUE(body.controller->EnoughHeightForGlide());
    body.controller->SetGliding(true);
    EXPECT_TRUE(body.controller->IsGliding());
    EXPECT_TRUE(body.controller->FlyCameraEnabled());
    // One metre is far less than the five needed, yet the answer stays true because the glide is
    // already on.
    body.rigidbody->SetPosition({0.0f, 1.0f, 0.0f});
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_TRUE(body.controller->EnoughHeightForGlide());
    body.controller->SetGliding(false);
    EXPECT_FALSE(body.controller->IsGliding());
    EXPECT_FALSE(body.controller->FlyCameraEnabled());
}

}  // namespace
