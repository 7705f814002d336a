// The mouse turning the third-person camera in the game scene, through the desktop mapping's pointer axes:
// the pointer is locked while playing, Escape frees it, and a click on the game view locks it again. The left
// button fires only in locked play: neither the click that locks the pointer nor a free pointer's click on
// the screen's buttons is a shot.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include <cstdio>
#include "game/character/animation/AnimationController.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::input::Input;

// The camera's heading on the ground plane, in degrees, growing to the right (clockwise seen from above).
float Heading() {
    const engine::Vector3 f = engine::render::Camera::main()->transform().forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

float Pitch() {
    return std::asin(engine::render::Camera::main()->transform().forward().y) * engine::Mathf::Rad2Deg;
}

// How far the heading turns over a scripted moment from `start`, measured before the camera's own swing
// back behind the body (a second after the last turn).
struct Turn {
    float heading;
    float pitch;
};

Turn TurnOver(GameSceneRun& run, double start) {
    run.RunUntil(start - 0.05);
    const float heading = Heading();
    const float pitch = Pitch();
    run.RunUntil(start + 0.2);
    return {engine::Mathf::DeltaAngle(heading, Heading()), Pitch() - pitch};
}

TEST(MouseLookPlaythrough, TheLockedPointerTurnsTheCameraAndEscapeFreesIt) {
    GameSceneRun run;
    run.RunUntil(0.5);
    EXPECT_TRUE(Input::cursorLocked()) << "the game scene plays with the pointer locked";
    run.Play(R"(time 1.01
mouse move 0 0 100 0
time 2.01
mouse move 0 0 -100 0
time 3.01
mouse move 0 0 0 60
time 4.01
key down Escape
time 4.05
key up Escape
time 5.01
mouse move 0 0 100 0
)");
    const Turn right = TurnOver(run, 1.0);
    const Turn left = TurnOver(run, 2.0);
    const Turn up = TurnOver(run, 3.0);
    EXPECT_GT(right.heading, 10.0f) << "the pointer moved right turns the camera right";
    EXPECT_LT(right.heading, 30.0f) << "a hundred pixels turn it by a fraction of a half turn";
    EXPECT_NEAR(left.heading, -right.heading, 1.0f) << "and as far back the other way";
    EXPECT_GT(up.pitch, 3.0f) << "the pointer moved up looks up";
    EXPECT_NEAR(up.heading, 0.0f, 0.5f);

    run.RunUntil(4.5);
    EXPECT_FALSE(Input::cursorLocked()) << "Escape frees the pointer";
    EXPECT_TRUE(Input::cursorVisible());
    const Turn free = TurnOver(run, 5.0);
    EXPECT_NEAR(free.heading, 0.0f, 0.5f) << "a free pointer leaves the camera alone";
}

// The left button held for `hold` seconds.
std::string Click(double time, double hold = 0.05) {
    return "time " + std::to_string(time) + "\nkey down Mouse0\ntime " + std::to_string(time + hold) +
           "\nkey up Mouse0\n";
}

// A free pointer moved to `at` and clicked there (a locked pointer's move would turn the camera).
std::string ClickAt(const engine::Vector2& at, double time, double hold = 0.05) {
    return "time " + std::to_string(time - 0.02) + "\nmouse move " + std::to_string(at.x) + " " +
           std::to_string(at.y) + "\n" + Click(time, hold);
}

// The upper middle of the screen, where the view shows the sky.
engine::Vector2 OnTheView() {
    return engine::Vector2(static_cast<float>(engine::Screen::width()) * 0.5f,
                           static_cast<float>(engine::Screen::height()) * 0.8f);
}

TEST(MouseLookPlaythrough, TheLeftButtonFiresInLockedPlayOnly) {
    GameSceneRun run;
    run.RunUntil(0.5);
    const engine::Ref<engine::GameObject> jump = engine::GameObject::Find("Jump");
    ASSERT_TRUE(jump);
    const engine::Vector2 onButton = jump->GetComponent<engine::ui::RectTransform>()->screenPosition();
    // The pistol in hand; Escape; a click on an on-screen button (the robot jumps); the click on the view
    // that locks the pointer again, held as long as the shot after it; a click in locked play, on the ground.
    run.Play("time 0.6\nkey down Alpha3\ntime 0.7\nkey up Alpha3\ntime 1.01\nkey down Escape\ntime 1.05\nkey up "
             "Escape\n" +
             ClickAt(onButton, 1.51) + ClickAt(OnTheView(), 3.51, 0.3) + Click(4.51, 0.3));
    run.RunUntil(1.4);
    const auto gun = GameSceneRun::Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::RangedWeapon>();
    ASSERT_TRUE(gun) << "the pistol is in hand";
    const int32_t loaded = gun->ammoInCartridgeCount;
    ASSERT_GT(loaded, 0);
    ASSERT_FALSE(Input::cursorLocked());
    run.RunUntil(3.4);
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_EQ(gun->ammoInCartridgeCount, loaded) << "a free pointer's click on a button is not a shot";
    run.RunUntil(4.4);
    ASSERT_TRUE(Input::cursorLocked());
    EXPECT_EQ(gun->ammoInCartridgeCount, loaded) << "nor is the click that locks the pointer";
    ASSERT_TRUE(GameSceneRun::Body()->GetAnimationController()->CanShootInCurrentState());
    run.RunUntil(5.4);
    EXPECT_EQ(gun->ammoInCartridgeCount, loaded - 1) << "a click in locked play shoots";
}

TEST(MouseLookPlaythrough, TheLeftButtonStrikesWithTheFists) {
    GameSceneRun run;
    run.RunUntil(0.5);
    const auto& fists = GameSceneRun::Body()->WeaponController()->CurrentWeapon();
    ASSERT_TRUE(fists);
    ASSERT_EQ(fists->gameObject().name(), "Fists");
    ASSERT_TRUE(Input::cursorLocked());
    run.Play(Click(1.01, 0.3));
    run.RunUntil(0.9);
    EXPECT_LT(fists->LastAttackTime(), 0.0f);
    run.RunUntil(2.0);
    EXPECT_GT(fists->LastAttackTime(), 1.0f) << "a click in locked play punches";
}

TEST(MouseLookPlaythrough, AClickOnTheGameViewLocksTheFreePointerAgainButAClickOnAButtonDoesNot) {
    GameSceneRun run;
    run.RunUntil(0.5);
    const engine::Ref<engine::GameObject> jump = engine::GameObject::Find("Jump");
    ASSERT_TRUE(jump);
    const engine::Vector2 onButton = jump->GetComponent<engine::ui::RectTransform>()->screenPosition();
    // The upper middle of the screen, where the view shows the sky.
    const engine::Vector2 onView(static_cast<float>(engine::Screen::width()) * 0.5f,
                                 static_cast<float>(engine::Screen::height()) * 0.8f);
    const auto click = [](const engine::Vector2& at, double time) {
        return "time " + std::to_string(time) + "\nmouse move " + std::to_string(at.x) + " " + std::to_string(at.y) +
               "\nkey down Mouse0\ntime " + std::to_string(time + 0.05) + "\nkey up Mouse0\n";
    };
    run.Play("time 1.01\nkey down Escape\ntime 1.05\nkey up Escape\n" + click(onButton, 1.51) +
             click(onView, 2.01));
    run.RunUntil(1.4);
    ASSERT_FALSE(Input::cursorLocked());
    run.RunUntil(1.9);
    EXPECT_FALSE(Input::cursorLocked()) << "a click on an on-screen button keeps the pointer free";
    run.RunUntil(2.2);
    EXPECT_TRUE(Input::cursorLocked()) << "a click on the game view locks it";
    EXPECT_FALSE(Input::cursorVisible());
}

}  // namespace
}  // namespace game_test
