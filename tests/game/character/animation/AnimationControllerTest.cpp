/*
 * Drives whole bodies through the controller and checks what comes out: speeds, jumps, crouching,
 * ground contact, friction, death and reset, landing, air control, aiming and the choice of
 * animator. A typical test places a body, lets it settle, writes the driver's input, runs the
 * engine for a while and then reads the position, the state or the animator. Input stays set until
 * the test changes it, so held and released buttons are separate steps. Where cases share one
 * scene, their bodies stand apart along X so that they do not touch.
 */
#include "game/character/animation/AnimationController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game_test::AnimationFixture;
using AnimState = Game::Character::CharacterController::AnimationController::AnimState;

class AnimationControllerTest : public AnimationFixture {
protected:
    // The floor reaches 30 m each way from the origin, which limits how far a test may run a body.
    AnimationControllerTest() { AddGround(0.0f, 0.0f, 0.0f, {60.0f, 1.0f, 60.0f}); }

    static float HorizontalSpeed(const Body& body) {
        const Vector3 v = body.rigidbody->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    // Aiming with nothing else going on: the record's zeros would read as the first punch.
    static Game::Character::CharacterController::AttackState Aiming() {
        Game::Character::CharacterController::AttackState attack;
        attack.MeleeAttackState = Game::Character::CharacterController::MeleeAttackState::None;
        attack.RangedAttackState = Game::Character::CharacterController::RangedAttackState::Idle;
        attack.Aim = true;
        return attack;
    }

    // The size goes to the collider and the transform is not scaled, so an unrotated box has its
    // top at the centre's height plus half its height.
    static engine::Ref<engine::GameObject> AddBox(const Vector3& centre, const Vector3& size,
                                                  const Quaternion& rotation = Quaternion::identity()) {
        const auto box = engine::GameObject::Create("Box");
        box->SetLayer(content::layers::SimpleStaticObject);
        box->transform().SetPositionAndRotation(centre, rotation);
        box->AddComponent<engine::physics::BoxCollider>()->size = size;
        return box;
    }
};

TEST_F(AnimationControllerTest, WalkingRunningAndSprintingReachTheSpeedsTheirClipsCarry) {
    struct Case {
        const char* name;
        float stick;
        bool sprint;
        float speed;
    };
    const Case cases[] = {
        {"half stick walks", 0.5f, false, content::HumanoidSpeeds::Walk},
        {"full stick runs", 1.0f, false, content::HumanoidSpeeds::Run},
        {"full stick with sprint sprints", 1.0f, true, content::HumanoidSpeeds::Sprint},
    };
    std::vector<Body> bodies;
    float x = -10.0f;
    for (const Case& c : cases) {
        // The step is added before use, so the bodies stand at x = -5, 0 and 5. Starting at z =
        // -25 leaves them 55 m of floor ahead.
        Body body = AddBody({x += 5.0f, 0.0f, -25.0f});
        HoldForward(body, c.stick, c.sprint);
        bodies.push_back(body);
    }
    // The first two seconds are for picking up speed and are left out of the measurement.
    engine.RunFor(2.0f);
    std::vector<Vector3> start;
    for (const Body& body : bodies)
        start.push_back(body.object->transform().position());
    engine.RunFor(2.0f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vector3 moved = bodies[i].object->transform().position() - start[i];
        // Speed is taken from the distance covered in two seconds and not from the rigidbody, so
        // it shows what the body really did on the ground.
        EXPECT_NEAR(moved.z / 2.0f, cases[i].speed, cases[i].speed * 0.1f);
        EXPECT_NEAR(moved.x, 0.0f, 0.05f);
        EXPECT_TRUE(bodies[i].controller->AnimOnGround());
        EXPECT_EQ(bodies[i].controller->CurAnimState(), AnimState::Move);
    }
}

TEST_F(AnimationControllerTest, AJumpRisesToItsHeightAndLandsAfterItsAirTime) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    int jumps = 0;
    body.controller->JumpEvent += engine::Delegate<void()>::Lambda([&] { ++jumps; });
    engine.RunFor(0.5f);
    ASSERT_TRUE(body.controller->AnimOnGround());
    body.driver->jumpOnce = true;

    const float jumpPower = body.controller->jumpPower;
    // Gravity points down and its Y is negative, so the sign is turned to use it as a size in the
    // formulas below.
    const float g = -engine::physics::Physics::gravity().y;
    float top = 0.0f;
    float airTime = 0.0f;
    bool left = false;
    // The frame limit ends the loop even if the body does not come down again.
    for (int frame = 0; frame < 600; ++frame) {
        engine.Step();
        top = std::max(top, body.object->transform().position().y);
        if (!body.controller->AnimOnGround()) {
            // The body is still on the ground for the first frames after the input. Without this
            // flag the loop would take those for the landing and stop before the jump.
            left = true;
            airTime += engine::Time::deltaTime();
            // Rising at half the jump speed or more, the ground below never counts.
            if (body.rigidbody->velocity().y >= jumpPower * 0.5f) {
                EXPECT_FALSE(body.controller->AnimOnGround());
            }
        } else if (left) {
            break;
        }
    }
    EXPECT_EQ(jumps, 1);
    // A throw at speed v rises v * v / 2g: at 5 m/s and a gravity of 10 that is 1.25 m. The tenth
    // of tolerance covers stepping.
    EXPECT_NEAR(top, jumpPower * jumpPower / (2.0f * g), 0.1f * jumpPower * jumpPower / (2.0f * g));
    // Up and down take 2v / g together, which is 1 s for the same numbers.
    EXPECT_NEAR(airTime, 2.0f * jumpPower / g, 0.1f * 2.0f * jumpPower / g);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
}

TEST_F(AnimationControllerTest, AJumpIsRefusedWhileCrouchingAimingAndJustAfterLanding) {
    struct Case {
        const char* name;
        bool crouch;
        bool aim;
    };
    const Case cases[] = {{"crouching", true, false}, {"aiming", false, true}};
    float x = -6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body body = AddBody({x += 4.0f, 0.0f, 0.0f});
        body.driver->input.crouch = c.crouch;
        if (c.aim)
            body.driver->input.AttackState = Aiming();
        // Gives the body time to settle into its stance, so that the jump is asked for while it is
        // already crouching or aiming.
        engine.RunFor(0.5f);
        // Held rather than pressed once, so the refusal has to last for the whole 0.3 s.
        body.driver->input.jump = true;
        engine.RunFor(0.3f);
        EXPECT_TRUE(body.controller->AnimOnGround());
        EXPECT_LT(body.object->transform().position().y, 0.1f);
    }
}

TEST_F(AnimationControllerTest, AJumpHeldFromTheLandingWaitsForTheRepeatDelay) {
    // Starts a metre up, because the delay is counted from a landing and the test needs a real
    // one.
    Body body = AddBody({0.0f, 1.0f, 0.0f});
    for (int frame = 0; frame < 120 && !body.controller->AnimOnGround(); ++frame)
        engine.Step();
    ASSERT_TRUE(body.controller->AnimOnGround()) << "landed";
    // Pressed on the very frame of the landing, so the waiting time below is measured from there.
    body.driver->input.jump = true;
    const float delay = body.controller->advancedSettings.jumpRepeatDelayTime;
    engine.RunFor(delay * 0.6f);
    EXPECT_TRUE(body.controller->AnimOnGround()) << "refused within the delay";
    EXPECT_LT(body.object->transform().position().y, 0.1f);
    // By now 1.6 delays and 0.1 s have passed since the landing; the extra time lets the body rise
    // past the 0.1 m limit.
    engine.RunFor(delay + 0.1f);
    EXPECT_GT(body.object->transform().position().y, 0.1f) << "jumps once the delay is over";
}

TEST_F(AnimationControllerTest, CrouchingLowersTheCapsuleAndStandingRaisesItAgain) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.3f);
    body.driver->input.crouch = true;
    // The capsule's height is checked after a full second, when any change over several frames is
    // done.
    engine.RunFor(1.0f);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Crouch);
    EXPECT_NEAR(body.capsule->height, kCapsuleHeight * 0.6f, 0.02f);
    // The centre drops to half the new height, which keeps the capsule's bottom at the feet. A 2 m
    // capsule would shrink to 1.2 m with its centre at 0.6 m; an unmoved centre would leave it
    // hanging above the ground.
    EXPECT_NEAR(body.capsule->center.y, kCapsuleHeight * 0.6f * 0.5f, 0.02f);
    EXPECT_TRUE(body.animator->GetBool("Crouch"));
    body.driver->input.crouch = false;
    engine.RunFor(1.0f);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
    EXPECT_NEAR(body.capsule->height, kCapsuleHeight, 0.02f);
}

TEST_F(AnimationControllerTest, GroundSnapKeepsARunningBodyOnARampAndDownAStep) {
    struct Case {
        const char* name;
        // Height of the ground under the body at z.
        float (*surface)(float z);
        bool ramp;
    };
    constexpr float kTop = 1.5f;
    constexpr float kStep = 0.12f;
    const float slope = std::tan(10.0f * engine::Mathf::Deg2Rad);
    // The surface is a plain function pointer and a lambda that captures cannot become one, so the
    // slope reaches it through a static.
    static float s_slope;
    s_slope = slope;
    const Case cases[] = {
        {"ramp down", [](float z) { return z < 0.0f ? kTop : std::max(0.0f, kTop - z * s_slope); }, true},
        {"step down", [](float z) { return z < 0.0f ? kStep : 0.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two courses lie 10 m apart and are 3 m wide, so the second case does not run into
        // the boxes of the first.
        const float x = c.ramp ? -5.0f : 5.0f;
        const float top = c.ramp ? kTop : kStep;
        // A level platform from z = -12 to 0 with its top at the starting height; the ramp or the
        // step begins at its edge.
        AddBox({x, top * 0.5f, -6.0f}, {3.0f, top, 12.0f});
        if (c.ramp) {
            // The length along the slope: a drop of 1.5 m at 10 degrees needs 1.5 / sin 10, about
            // 8.6 m.
            const float length = kTop / std::sin(10.0f * engine::Mathf::Deg2Rad);
            const Quaternion tilt = Quaternion::Euler(10.0f, 0.0f, 0.0f);
            // The middle of the sloping surface, halfway down and halfway along its run of 1.5 /
            // tan 10, about 8.5 m.
            const Vector3 topMiddle(x, kTop * 0.5f, kTop * 0.5f / slope);
            // The box is 0.5 m thick, so its centre goes 0.25 m below the surface along the tilted
            // up direction. Moving it straight down would leave the top face off the line that the
            // surface function describes.
            AddBox(topMiddle - tilt * Vector3::up() * 0.25f, {3.0f, 0.5f, length}, tilt);
        }
        Body body = AddBody({x, top, -8.0f});
        engine.RunFor(0.1f);
        ASSERT_TRUE(body.controller->AnimOnGround());
        HoldForward(body, 1.0f);
        bool alwaysOnGround = true;
        float worstGap = 0.0f;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            engine.Step();
            const Vector3 p = body.object->transform().position();
            if (p.z > 14.0f)
                break;
            // Collects the result over the run, so losing the ground for a single frame is enough
            // to fail.
            alwaysOnGround = alwaysOnGround && body.controller->AnimOnGround();
            // A few steps after the edge the body stands on the surface again.
            if (p.z < -0.5f || p.z > 1.0f)
                worstGap = std::max(worstGap, std::abs(p.y - c.surface(p.z)));
        }
        EXPECT_TRUE(alwaysOnGround);
        EXPECT_LT(worstGap, 0.1f);
        // The ramp ends at about 8.5 m, so passing 10 shows that the body went over the whole
        // course and did not get stuck before it.
        EXPECT_GT(body.object->transform().position().z, 10.0f);
    }
}

TEST_F(AnimationControllerTest, FrictionFollowsTheMoveInput) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.2f);
    const auto& settings = body.controller->advancedSettings;
    // Standing still needs grip so that the body does not slide; with the stick pushed, friction
    // would work against the movement.
    EXPECT_EQ(body.capsule->sharedMaterial, settings.highFrictionMaterial);
    HoldForward(body, 1.0f);
    engine.RunFor(0.1f);
    EXPECT_EQ(body.capsule->sharedMaterial, settings.zeroFrictionMaterial);
    EXPECT_FLOAT_EQ(settings.zeroFrictionMaterial->dynamicFriction, 0.0f);
}

TEST_F(AnimationControllerTest, DeathIsLeftOnlyByTheResetInput) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.2f);
    body.driver->input.die = true;
    engine.RunFor(0.1f);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Death);
    body.driver->input.die = false;
    // Crouching would change the state of a living body, so it checks that an ordinary input
    // cannot lead out of death.
    body.driver->input.crouch = true;
    engine.RunFor(0.5f);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Death);
    EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    body.driver->input.crouch = false;
    body.driver->input.reset = true;
    engine.RunFor(0.04f);
    body.driver->input.reset = false;
    // The controller's state is checked right after the short press, while the animator gets
    // another half second to arrive at its own state.
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
    engine.RunFor(0.5f);
    EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST_F(AnimationControllerTest, LandingHandsTheFallVelocityToTheCallbackAndStopsTheBody) {
    Body body = AddBody({0.0f, 6.0f, 0.0f});
    Vector3 impact;
    int landings = 0;
    body.controller->OnFallImpactCallback = [&](const Vector3& v) {
        impact = v;
        ++landings;
    };
    body.driver->input.camMove = {0.0f, 0.0f, 1.0f};
    engine.RunFor(2.0f);
    // Falling 6 m takes about 1.1 s, so the remaining time of the run would show a second, false
    // landing.
    EXPECT_EQ(landings, 1);
    // About 10 m/s after 6 m, sampled up to 5 steps before the landing.
    EXPECT_LT(impact.y, -8.0f);
    EXPECT_TRUE(body.controller->AnimOnGround());
}

TEST_F(AnimationControllerTest, AirControlSteersAFallingBodyUnlessGravityIsChosenPerState) {
    struct Case {
        const char* name;
        bool useGravityMults;
        bool steered;
    };
    const Case cases[] = {{"air control", false, true}, {"gravity per state", true, false}};
    float x = -4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One second of falling costs about 5 m, so from 30 m the body is still well clear of the
        // ground when it is checked.
        Body body = AddBody({x += 4.0f, 30.0f, 0.0f});
        body.controller->useGravityMults = c.useGravityMults;
        body.driver->input.camMove = {0.0f, 0.0f, 1.0f};
        engine.RunFor(1.0f);
        ASSERT_FALSE(body.controller->AnimOnGround());
        if (c.steered) {
            // Towards airSpeed × camMove (× 0.8 without sprint) at 2 per second.
            EXPECT_GT(body.rigidbody->velocity().z, 2.0f);
        } else {
            // The same push is held as in the first case, so a sideways speed of zero means that
            // the input was ignored.
            EXPECT_NEAR(body.rigidbody->velocity().z, 0.0f, 1e-3f);
        }
    }
}

TEST_F(AnimationControllerTest, ResetReturnsTheBodyToRestOnTheGround) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.2f);
    body.driver->input.die = true;
    engine.RunFor(0.1f);
    ASSERT_EQ(body.controller->CurAnimState(), AnimState::Death);
    body.driver->input.die = false;
    // Called directly, with no step after it: the checks below need the state, the ground flag and
    // the velocity to be set by the time it returns.
    body.controller->Reset();
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(body.controller->AnimOnGround());
    EXPECT_FLOAT_EQ(body.controller->GetForwardAmount(), 0.0f);
    EXPECT_EQ(body.controller->Velocity(), Vector3::zero());
}

TEST_F(AnimationControllerTest, AnAimingBodyFacesTheLookPointAndStrafesAtItsClipsSpeed) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    body.driver->input.AttackState = Aiming();
    // The point lies far out along +X, so the direction to it changes little while the body
    // strafes for a few seconds.
    body.driver->input.lookPos = {30.0f, 1.5f, 0.0f};
    engine.RunFor(0.5f);
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::MoveAim);
    EXPECT_GT(Vector3::Dot(body.object->transform().forward(), Vector3::right()), 0.99f);

    // Facing +X, the stick pushed right strafes towards -Z.
    body.driver->input.inputMove = {1.0f, 0.0f, 0.0f};
    // inputMove is the stick itself and camMove the same push as a direction in the world. For a
    // body facing +X, right is -Z, so the two have to agree.
    body.driver->input.camMove = {0.0f, 0.0f, -1.0f};
    engine.RunFor(1.5f);
    EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("Strafe"));
    const Vector3 start = body.object->transform().position();
    engine.RunFor(1.0f);
    const Vector3 moved = body.object->transform().position() - start;
    // Still facing the look point as it goes, so the way bends a little towards it.
    EXPECT_NEAR(std::hypot(moved.x, moved.z), content::HumanoidSpeeds::Strafe,
                content::HumanoidSpeeds::Strafe * 0.1f);
    // The distance alone would also pass for a body walking towards the look point; this makes
    // sure that it went sideways.
    EXPECT_LT(moved.z, -1.5f);
}

TEST_F(AnimationControllerTest, SetUpTakesTheModelsAvatarOrKeepsTheModelsOnlyAnimator) {
    struct Case {
        const char* name;
        bool animatorOnBody;
    };
    for (const Case c :
         {Case{"animator on the body and the model", true}, Case{"animator on the model only", false}}) {
        SCOPED_TRACE(c.name);
        // Built by hand and not with AddBody, because the test decides where the animators sit
        // before the controller is set up.
        const auto object = engine::GameObject::Create("Body");
        object->AddComponent<engine::physics::Rigidbody>();
        object->AddComponent<engine::physics::CapsuleCollider>();
        const auto model =
            engine::GameObject::Create("Model", engine::Ref<engine::Transform>(object->transform()));
        const auto modelAnimator = test_support::AnimateHumanoid(*model, content::HumanoidController());
        engine::Ref<engine::anim::Animator> bodyAnimator;
        if (c.animatorOnBody) {
            bodyAnimator = object->AddComponent<engine::anim::Animator>();
            bodyAnimator->SetRuntimeAnimatorController(content::HumanoidController());
        }
        const auto controller = object->AddComponent<AnimationController>();
        controller->Initialization();
        engine.Step();
        if (c.animatorOnBody) {
            EXPECT_EQ(controller->MainAnimator, bodyAnimator);
            // This animator was given a controller but no avatar, so the avatar it has now came
            // from the model.
            EXPECT_TRUE(bodyAnimator->avatar());
            // The reference reads as empty because the model's animator is gone after set-up,
            // which leaves a single animator to drive the skeleton.
            EXPECT_FALSE(modelAnimator);
        } else {
            ASSERT_TRUE(modelAnimator);
            EXPECT_EQ(controller->MainAnimator, modelAnimator);
        }
    }
}

TEST_F(AnimationControllerTest, DieAndResetInOneStepEndInDeath) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.2f);
    AnimationController::Input both = body.driver->input;
    both.die = true;
    both.reset = true;
    // Passed straight to the controller from a copy, so the driver's own input keeps both flags
    // off and they count for this one call.
    body.controller->Move(both);
    engine.RunFor(0.3f);
    // "Reset" fires first and "Die" after it, which clears it again: the body stays dead.
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Death);
    EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
}

}  // namespace
