/*
 * Checks the aim pad's dead-zone arithmetic on its own, then the axes it writes when a finger
 * lands, moves, rests and lifts. Pointer calls set what the finger does and a step lets the pad
 * turn it into axis values, so the number of steps between two calls decides whether the finger
 * counts as moving or resting.
 */
#include "game/core/controls/JoyPad.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "content/ui/ControlPanels.h"
#include "engine/input/VirtualInput.h"

namespace {

using engine::Vector2;
using engine::input::VirtualInput;

// The fire area at the lower right, whose switcher turns the pad on while it is pressed.
class JoyPad : public controls_test::ControlsFixture {
protected:
    // The look pad comes first: the switcher made with the aim pad searches for one during
    // creation and turns itself off if it finds none.
    JoyPad() {
        content::ui::CreateLookPad(game, "RotatePad");
        pad = content::ui::CreateAimPad(game, "AimJoystick", kCentre);
        pad->PadControlStyle = ::JoyPad::ControlStyle::Swipe;
        pad->JoySensitivityLimit = 0.2f;
        pad->JoySensitivity = 1.0f;
        pad->Multipler = 1.0f;
        engine.Step();
    }
    static Vector2 Axes() { return {VirtualInput::GetAxis("Horizontal_R"), VirtualInput::GetAxis("Vertical_R")}; }

    static constexpr Vector2 kCentre{1650.0f, 280.0f};
    engine::Ref<::JoyPad> pad;
};

TEST_F(JoyPad, TheDeadZoneGivesZeroInsideItAndTheFullValueAtTheEdge) {
    struct Case {
        float subject;
        float maxVal;
        float minLimit;
        float expected;
    };
    // 60 of 100 with limit 0.2 has a dead zone of 20, so (60 - 20) / 80 of 100 gives 50. A limit
    // of 1 leaves no range to divide by; that, a negative limit and a zero maximum give 0.
    const Case cases[] = {
        {20, 100, 0.2f, 0},    {60, 100, 0.2f, 50},  {100, 100, 0.2f, 100}, {150, 100, 0.2f, 100},
        {-60, 100, 0.2f, -50}, {0, 100, 0.2f, 0},    {60, 100, 0.0f, 60},   {60, 100, 1.0f, 0},
        {60, 100, -0.1f, 0},   {60, 0, 0.2f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(::JoyPad::ClampTwoSided(c.subject, c.maxVal, c.minLimit), c.expected, 1e-4f)
            << c.subject << " of " << c.maxVal << " with limit " << c.minLimit;
}

TEST_F(JoyPad, SwipeWritesTheDirectionOfMotionAndAtRestTheStickDeflection) {
    Pointers().PointerDown(0, kCentre);
    engine.Step();
    EXPECT_EQ(Axes(), Vector2(0, 0)) << "a finger that has not moved deflects nothing";

    Pointers().PointerMove(0, kCentre + Vector2(50, 0));
    engine.Step();
    EXPECT_NEAR(Axes().x, 1.0f, 1e-5f) << "a moving finger writes a unit vector";
    EXPECT_NEAR(Axes().y, 0.0f, 1e-5f);

    engine.Step();
    // 50 of 100 with a dead zone of 20: (50 - 20) / 80.
    EXPECT_NEAR(Axes().x, 0.375f, 1e-4f) << "a finger at rest writes the stick's deflection";

    Pointers().PointerUp(0, kCentre + Vector2(50, 0));
    // Read without a step: the release itself zeroes the axes and gives up the finger, leaving id
    // -1.
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_EQ(pad->id(), -1);
}

TEST_F(JoyPad, FollowsItsOwnFingerWhileAnotherOneMoves) {
    Pointers().PointerDown(0, Vector2(200, 900));
    Pointers().PointerDown(1, kCentre);
    engine.Step();
    ASSERT_EQ(pad->id(), 1);

    Pointers().PointerMove(0, Vector2(200, 400));
    // The fingers move in opposite directions, so following finger 0 would give -1 on the vertical
    // axis.
    Pointers().PointerMove(1, kCentre + Vector2(0, 40));
    engine.Step();
    EXPECT_NEAR(Axes().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Axes().y, 1.0f, 1e-5f) << "the pad reads finger 1, not the finger listed first";
}

}  // namespace
