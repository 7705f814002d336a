/*
 * Runs the third person camera modes against a target that the tests move by hand or by a scripted
 * body, and measures where the camera ends up and which way it looks. Build makes the target and
 * the camera with the mode a factory supplies, and has to come before anything else a test does.
 * Sticks and buttons are fed through VirtualInput, settings are changed on the running mode, and
 * time passes only when the engine is stepped. Many tests first let 1.1 s go by, because the mode
 * holds the view behind the target at the start and a turn made then would not show.
 */
#include "game/camera/modes/ThirdPersonCameraMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/camera/config/ThirdPersonConfigBIG.h"
#include "game/camera/config/ThirdPersonConfigGIANT.h"
#include "game/camera/config/ThirdPersonConfigTANK.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/ThirdPersonCameraModeBIG.h"
#include "game/camera/modes/ThirdPersonCameraModeGIANT.h"
#include "game/camera/modes/ThirdPersonCameraModeTANK.h"
#include "game/camera/utilities/Math.h"
#include "game/character/targeting/TargetManager.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace {

using engine::GameObject;
using engine::Mathf;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::input::VirtualInput;
using Game::Character::Modes::CameraMode;
using Mode = Game::Character::Modes::ThirdPersonCameraMode;

using ModeFactory = std::function<Ref<CameraMode>(const Ref<Transform>&)>;

// Puts a mode of kind M with its configuration C under the camera root.
template <class M, class C>
ModeFactory MakeMode() {
    // The configuration goes on the object before the mode, so it is already there when the mode's
    // component is added.
    return [](const Ref<Transform>& root) {
        Ref<GameObject> object = GameObject::Create("ThirdPerson", root);
        object->AddComponent<C>();
        return Ref<CameraMode>(object->AddComponent<M>());
    };
}

// A target standing at the origin, facing +Z, with no ground under it.
class ThirdPersonCameraMode : public testing::Test {
protected:
    void Build(const ModeFactory& factory = MakeMode<Mode, Game::Character::Config::ThirdPersonConfig>()) {
        target = engine::MakeRef(GameObject::Create("Player")->transform());
        target->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
        // The assignment inside the callback keeps the mode for the test and also returns it to
        // the builder.
        content::BuildGameCamera(target, [&](const Ref<Transform>& root) { return mode = factory(root); });
        engine.Step();
    }

    // Looked up at each call, since some tests build the camera more than once.
    Transform& camera() const { return Game::Character::CameraManager::Instance().SceneCamera->transform(); }

    // The camera's yaw and pitch in degrees.
    void ViewAngles(float& yaw, float& pitch) const {
        // ToSpherical gives radians, while the expectations below are in degrees.
        Game::Character::Utils::Math::ToSpherical(camera().forward(), yaw, pitch);
        yaw *= Mathf::Rad2Deg;
        pitch *= Mathf::Rad2Deg;
    }

    void Walk(const Vector3& velocity, float seconds) {
        // Rounded, not cut off: 0.5 s at 60 frames a second must give 30 frames even if the
        // division comes out just below 30.
        const int frames = static_cast<int>(std::lround(seconds / engine.settings().frameTime));
        for (int i = 0; i < frames; ++i) {
            // The target moves before the step, so that same frame already sees the new position.
            // A zero velocity just lets the time pass.
            target->SetPosition(target->position() + velocity * engine.settings().frameTime);
            engine.Step();
        }
    }

    // Declared before the input module, which is made from it, and before the references, so that
    // it is destroyed after them.
    engine::Engine engine;
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
    Ref<Transform> target;
    Ref<CameraMode> mode;
};

TEST_F(ThirdPersonCameraMode, EachSizeFollowsAWalkingTargetAtItsOwnPresetDistance) {
    using namespace Game::Character::Config;
    using Game::Character::Modes::Type;
    struct Case {
        ModeFactory factory;
        Type type;
        float distance;
    };
    // The factory decides which classes are built, and the other two fields say what that build
    // must report and how far back it must settle.
    const Case cases[] = {
        {MakeMode<Mode, ThirdPersonConfig>(), Type::ThirdPerson, 2.0f},
        {MakeMode<Game::Character::Modes::ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>(),
         Type::ThirdPersonBig, 2.0f},
        {MakeMode<Game::Character::Modes::ThirdPersonCameraModeGIANT, ThirdPersonConfigGIANT>(),
         Type::ThirdPersonGiant, 10.0f},
        {MakeMode<Game::Character::Modes::ThirdPersonCameraModeTANK, ThirdPersonConfigTANK>(),
         Type::ThirdPersonTank, 10.0f},
    };
    for (const Case& c : cases) {
        Build(c.factory);
        EXPECT_EQ(mode->Type(), c.type);
        // At 2 m/s the target covers about 0.033 m a frame, so the 0.25 m allowed below is worth
        // some seven frames of lag.
        Walk(Vector3(0.0f, 0.0f, 2.0f), 3.0f);
        // Walking, the followed point lags the body by a few samples of its moving average.
        const Vector3 gap = target->position() - camera().position();
        EXPECT_NEAR(gap.z, c.distance, 0.25f) << Game::Character::Modes::NameOf(c.type);
        // A second at rest lets the moving average fill with one and the same position, so the
        // checks that follow can be held to a millimetre.
        Walk(Vector3::zero(), 1.0f);
        const Vector3 rest = target->position() - camera().position();
        EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
        EXPECT_NEAR(rest.y, 0.0f, 1e-3f);
        EXPECT_NEAR(rest.z, c.distance, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(camera().forward(), Vector3::forward()), 1.0f, 1e-4f);
        // Camera and target both go at once, so the next size starts with only its own pair in the
        // scene.
        engine::Object::DestroyImmediate(GameObject::Find("GameCamera"));
        engine::Object::DestroyImmediate(engine::MakeRef(target->gameObject()));
    }
}

TEST_F(ThirdPersonCameraMode, ABodyMovingInPhysicsStepsShowsItsSpeedInEveryFrame) {
    Build();
    // 1/60 s frames: one in six has no physics step.
    ASSERT_NEAR(engine.settings().frameTime, 1.0f / 60.0f, 1e-6f);
    // The body steps 0.04 m at a time. Speed taken from one frame's movement would read 2.4 m/s in
    // five frames out of six and 0 in the sixth, instead of a steady 2.
    target->gameObject().AddComponent<game_test::ScriptedBody>()->velocity = Vector3(2.0f, 0.0f, 0.0f);
    engine.RunFor(3.0f);
    // Twelve frames hold two full rounds of six, so frames without a physics step are among those
    // checked.
    for (int frame = 0; frame < 12; ++frame) {
        engine.Step();
        EXPECT_NEAR(mode.As<Mode>()->targetVelocity, 2.0f, 0.1f) << frame;
    }
}

TEST_F(ThirdPersonCameraMode, TheRightStickPitchStopsExactlyAtTheLimits) {
    Build();
    engine.RunFor(1.1f);  // past the hold behind the target
    engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Vertical_R");
    float yaw = 0.0f;
    float pitch = 0.0f;
    // The second push starts from the upper limit, so it has to cross the whole 160 degrees down
    // to the lower one.
    for (const float push : {1.0f, -1.0f}) {
        VirtualInput::SetAxis(stick, push);
        engine.RunFor(1.5f);  // long enough at the stick's turn rate to cross the whole range
        ViewAngles(yaw, pitch);
        EXPECT_NEAR(std::abs(pitch), 80.0f, 1e-3f) << push;
        // The size was checked without its sign; this makes sure that a push of 1 ends at +80 and
        // a push of -1 at -80.
        EXPECT_GT(pitch * push, 0.0f) << push;
    }
}

TEST_F(ThirdPersonCameraMode, TheViewSwingsBackBehindTheTargetAWhileAfterThePlayerStoppedTurning) {
    Build();
    engine.RunFor(1.1f);
    engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Horizontal_R");
    VirtualInput::SetAxis(stick, 1.0f);
    engine.RunFor(0.1f);
    VirtualInput::SetAxis(stick, 0.0f);
    float yaw = 0.0f;
    float pitch = 0.0f;
    ViewAngles(yaw, pitch);
    // The angle reached is kept because the exact turn does not matter, only that it is large and
    // that it later holds and then fades.
    const float turned = yaw;
    EXPECT_GT(std::abs(turned), 20.0f);
    engine.RunFor(0.8f);
    ViewAngles(yaw, pitch);
    EXPECT_NEAR(yaw, turned, 0.5f);  // still waiting out AutoResetTimeout
    engine.RunFor(2.0f);
    ViewAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 0.0f, 6.0f);
    EXPECT_FALSE(static_cast<Mode&>(*mode).hasRotated);
}

TEST_F(ThirdPersonCameraMode, AWallBehindTheTargetPullsTheCameraInAndItGoesBackOutWhenTheWallGoes) {
    Build();
    engine.RunFor(1.0f);
    Ref<GameObject> wall = GameObject::Create("Wall");
    // The wall is 1 m thick, so its centre at 1.7 m puts the near face at 1.2 m, inside the 2 m at
    // which the camera rests.
    wall->transform().SetPosition(target->position() + Vector3(0.0f, 0.0f, -1.7f));
    wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(20.0f, 20.0f, 1.0f);
    engine.RunFor(3.0f);
    // The wall's face stands 1.2 m behind; the camera stays RaycastTolerance in front of it, and the look-at
    // point rises towards the head as the free distance shrinks.
    const Vector3 pulledIn = camera().position() - target->position();
    // 1.2 m less a tolerance of 0.5 m leaves 0.7 m, negative because the camera is behind the
    // target.
    EXPECT_NEAR(pulledIn.z, -0.7f, 0.02f);
    EXPECT_GT(pulledIn.y, 0.5f);
    engine::Object::DestroyImmediate(wall);
    engine.RunFor(1.0f);
    EXPECT_NEAR(Vector3::Distance(camera().position(), target->position()), 2.0f, 1e-3f);
}

TEST_F(ThirdPersonCameraMode, AZeroDistanceFromTheLiveWindowLeavesTheCameraFinite) {
    Build();
    // Changed after Build, so the running mode has to pick the new value up by itself.
    mode->config->SetFloat("Default", "Distance", 0.0f);
    engine.RunFor(4.0f);
    const Vector3 p = camera().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    const Vector3 gap = target->position() - p;
    // The camera settles half a metre behind the target, so a distance of zero is not taken
    // literally.
    EXPECT_NEAR(gap.z, 0.5f, 1e-3f);
}

TEST_F(ThirdPersonCameraMode, AimingAtAnAutoAimTargetTurnsTheViewForItsDurationOnlyAndAgainOnTheNextAim) {
    Build();
    engine::Log::SetConsoleEnabled(false);  // the targeting has no crosshair here, and says so
    const auto targeting = GameObject::Create("TargetManager")
                               ->AddComponent<Game::Character::CharacterController::TargetManager>();
    engine.RunFor(1.1f);
    Ref<GameObject> enemy = GameObject::Create("Enemy");
    // Ten metres ahead and ten to the right is a yaw of +45 degrees, so turning towards the enemy
    // makes the yaw grow.
    enemy->transform().SetPosition(target->position() + Vector3(10.0f, 0.0f, 10.0f));
    targeting->AutoAimTarget = engine::MakeRef(enemy->transform());
    auto& third = static_cast<Mode&>(*mode);
    float yaw = 0.0f;
    float pitch = 0.0f;

    // Off, aiming turns nothing.
    VirtualInput::SetButtonDown("Aim");
    engine.RunFor(0.3f);
    ViewAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 0.0f, 1e-3f);
    VirtualInput::SetButtonUp("Aim");
    // The release needs a frame of its own; otherwise the next press would not count as a new aim.
    engine.Step();

    targeting->UseAutoAim = true;
    float last = 0.0f;
    // The second round starts from the yaw the first one left in last, which shows that the turn
    // can be repeated and not just that the view is still turned.
    for (int aim = 0; aim < 2; ++aim) {
        VirtualInput::SetButtonDown("Aim");
        engine.RunFor(0.1f);
        ViewAngles(yaw, pitch);
        EXPECT_GT(yaw, last + 0.5f) << aim;
        // With the 0.1 s before, the button has now been held for 0.25 s, and the turn must have
        // used up its duration to within one frame.
        engine.RunFor(0.15f);
        EXPECT_TRUE(third.currentAutoAimPerformed);
        EXPECT_NEAR(third.currentAutoAimDuration, third.AutoAimDuration, engine.settings().frameTime);
        ViewAngles(last, pitch);
        // The button is still held here, yet the view must not move on: one press buys one turn.
        engine.RunFor(0.3f);
        ViewAngles(yaw, pitch);
        EXPECT_NEAR(yaw, last, 1e-3f) << aim;
        VirtualInput::SetButtonUp("Aim");
        engine.Step();
        // Letting go clears the flag, which is what allows the next press to turn the view again.
        EXPECT_FALSE(third.currentAutoAimPerformed);
    }
}

TEST_F(ThirdPersonCameraMode, WithADeadZoneTheFollowedPointWaitsUntilTheTargetLeavesIt) {
    Build();
    mode->config->SetVector2("Default", "DeadZone", engine::Vector2(0.5f, 1.0f));
    engine.RunFor(1.1f);
    auto& third = static_cast<Mode&>(*mode);
    const Vector3 start = third.targetPos;
    // 0.4 m sideways stays inside the ellipse.
    Walk(Vector3(0.8f, 0.0f, 0.0f), 0.5f);
    // Standing for a while gives a late reaction the time to show before the point is compared
    // with its start.
    engine.RunFor(0.5f);
    EXPECT_NEAR(Vector3::Distance(third.targetPos, start), 0.0f, 1e-4f);
    // 1.4 m sideways leaves it: the point is drawn until the target sits on its edge, 0.5 m away.
    Walk(Vector3(2.0f, 0.0f, 0.0f), 0.5f);
    // The target has stopped at x = 1.4, so the followed point should come to rest near x = 0.9.
    engine.RunFor(1.0f);
    EXPECT_NEAR(target->position().x - third.targetPos.x, 0.5f, 0.01f);
}

TEST_F(ThirdPersonCameraMode, WithInputDisabledTheCameraStaysPut) {
    Build();
    engine.RunFor(1.1f);
    mode->disableInput = true;
    // Position and field of view are both recorded before the walk and compared for exact equality
    // after it, since even a small drift would mean that the mode still writes to the camera.
    const Vector3 held = camera().position();
    const float fov = Game::Character::CameraManager::Instance().SceneCamera->fieldOfView;
    Walk(Vector3(0.0f, 0.0f, 3.0f), 0.5f);
    EXPECT_EQ(camera().position(), held);
    EXPECT_EQ(Game::Character::CameraManager::Instance().SceneCamera->fieldOfView, fov);
}

TEST_F(ThirdPersonCameraMode, WalkingAcrossTheViewDriftsItTowardsTheWalk) {
    // The drift: velocity x "FollowCoef" x 0.2 radians a second for a walk straight across the view.
    struct Case {
        float followCoef;
        float degreesInHalfASecond;
    };
    for (const Case& c : {Case{1.0f, 28.6f}, Case{0.0f, 0.0f}}) {
        Build();
        mode->Configuration()->SetFloat("Default", "FollowCoef", c.followCoef);
        engine.RunFor(1.1f);
        engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Horizontal");
        // The stick only accompanies the walk; the body is moved by Walk itself.
        VirtualInput::SetAxis(stick, 1.0f);
        Walk(Vector3(5.0f, 0.0f, 0.0f), 0.2f);  // the speed's and the stick's filters settle
        float before = 0.0f;
        float pitch = 0.0f;
        ViewAngles(before, pitch);
        // Only this half second is measured. At 5 m/s and a coefficient of 1 the drift is 5 x 1 x
        // 0.2 = 1 radian a second, so 0.5 radians or 28.6 degrees.
        Walk(Vector3(5.0f, 0.0f, 0.0f), 0.5f);
        float after = 0.0f;
        ViewAngles(after, pitch);
        EXPECT_NEAR(after - before, c.degreesInHalfASecond, 1.5f) << c.followCoef;
        // The next round registers an axis of the same name, so this one is taken away first.
        VirtualInput::RemoveAxis(stick);
    }
}

TEST_F(ThirdPersonCameraMode, AWalkingTargetLevelsThePitchBackToItsDefaultAndAStandingOneDoesNot) {
    // Each frame takes clamp01(speed x "AutoYRotation" x dt) of the way: 5 m/s x 0.5 at 60 frames a second
    // leaves (1 - 1/24)^30 of the gap after half a second.
    struct Case {
        float speed;
        float gapLeft;
    };
    for (const Case& c : {Case{5.0f, 0.279f}, Case{0.0f, 1.0f}}) {
        Build();
        // With the swing back behind the target switched off, a change in pitch can only be put
        // down to the levelling under test.
        static_cast<Mode&>(*mode).AutoReset = false;
        mode->Configuration()->SetFloat("Default", "AutoYRotation", 0.5f);
        engine.RunFor(1.1f);
        engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Vertical_R");
        VirtualInput::SetAxis(stick, 1.0f);
        engine.RunFor(0.3f);
        VirtualInput::SetAxis(stick, 0.0f);
        engine.RunFor(1.1f);  // the stick's timeout runs out
        Walk(Vector3(0.0f, 0.0f, c.speed), 0.2f);  // the measured speed settles
        float yaw = 0.0f;
        float raised = 0.0f;
        ViewAngles(yaw, raised);
        // The result below is a ratio to this angle, which would mean little if the stick had
        // hardly raised the view.
        ASSERT_GT(raised, 10.0f);
        Walk(Vector3(0.0f, 0.0f, c.speed), 0.5f);
        float pitch = 0.0f;
        ViewAngles(yaw, pitch);
        // The default pitch is level here, so the pitch itself is the gap and the ratio is the
        // share of it still left.
        EXPECT_NEAR(pitch / raised, c.gapLeft, 0.03f) << c.speed;
        VirtualInput::RemoveAxis(stick);
    }
}

TEST_F(ThirdPersonCameraMode, TheSwingBackTakesASixthOfTheGapAFrameAndResetBringsTheViewBehindAtOnce) {
    Build();
    engine.RunFor(1.1f);
    engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Horizontal_R");
    // Leaves the stick centred again, so the wait before the swing back starts as soon as the turn
    // is done.
    const auto turn = [&] {
        VirtualInput::SetAxis(stick, 1.0f);
        engine.RunFor(0.1f);
        VirtualInput::SetAxis(stick, 0.0f);
    };
    turn();
    engine.RunFor(1.2f);  // the wait is over and the swing back under way
    float yaw = 0.0f;
    float pitch = 0.0f;
    ViewAngles(yaw, pitch);
    const float gap = yaw;
    ASSERT_GT(std::abs(gap), 1.0f);
    // One frame only: at 60 frames a second it should leave 1 - 10/60 = 0.833 of the gap, so 12
    // degrees would become 10.
    engine.Step();
    ViewAngles(yaw, pitch);
    // dt x AutoResetSpeed x 10 of the remaining turn each frame.
    EXPECT_NEAR(yaw / gap, 1.0f - engine.settings().frameTime * 10.0f, 0.01f);

    // No wait follows this turn, so the timed swing cannot bring the view back before the button
    // does.
    turn();
    ViewAngles(yaw, pitch);
    ASSERT_GT(std::abs(yaw), 20.0f);
    VirtualInput::SetButtonDown("Reset");
    // Even at a sixth of the gap a frame, the ordinary swing would leave about 0.69 of more than
    // 20 degrees after two frames, so a yaw near zero proves the jump.
    engine.RunFrames(2);
    VirtualInput::SetButtonUp("Reset");
    ViewAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 0.0f, 0.5f);
    VirtualInput::RemoveAxis(stick);
}

}  // namespace
