/*
 * Turns a steering wheel by moving a finger round its rim and reads the steering axis, the wheel's
 * angle and its picture. The finger events change the angle at once, without a step, while the
 * return to the centre needs physics time and so runs through RunFor. Tests that turn the wheel
 * again must first release it and let it settle, because the angle carries on from where it was.
 */
#include "game/core/controls/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Image.h"

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::input::VirtualInput;

constexpr Vector2 kCentre{500.0f, 500.0f};
constexpr float kRadius = 150.0f;

class Wheel : public controls_test::ControlsFixture {
protected:
    Wheel() {
        engine::Ref<engine::ui::RectTransform> holder = engine::ui::RectTransform::Create("Wheel", game);
        // Kept inactive while it is put together, so that the wheel first becomes active with its
        // picture already assigned.
        holder->gameObject().SetActive(false);
        holder->SetSizeDelta(Vector2(2 * kRadius, 2 * kRadius));
        holder->transform().SetPosition(engine::Vector3(kCentre.x, kCentre.y, 0));
        engine::Ref<engine::ui::Image> picture =
            engine::ui::DefaultControls::CreateImage(engine::MakeRef(holder->transform()), "Picture");
        picture->rectTransform().SetSizeDelta(Vector2(2 * kRadius, 2 * kRadius));
        wheel = holder->gameObject().AddComponent<::Wheel>();
        wheel->WheelImage = engine::MakeRef(picture->gameObject());
        holder->gameObject().SetActive(true);
        engine.Step();
    }

    static Vector2 OnRim(float degrees) {
        const float radians = degrees * Mathf::Deg2Rad;
        return kCentre + Vector2(std::cos(radians), std::sin(radians)) * kRadius;
    }
    // Touches the rim at `from` degrees and goes round to `to` in steps (counter-clockwise positive).
    static void Turn(float from, float to, float step) {
        Pointers().PointerDown(0, OnRim(from));
        const float direction = to > from ? 1.0f : -1.0f;
        // The small slack keeps rounding in the summed angle from dropping the last move. From -45
        // to 45 in steps of 5 the finger makes 18 moves after touching down.
        for (float angle = from + step * direction; direction * (to - angle) >= -1e-3f; angle += step * direction)
            Pointers().PointerMove(0, OnRim(angle));
    }
    static float Axis() { return VirtualInput::GetAxis("Horizontal"); }

    engine::Ref<::Wheel> wheel;
};

TEST_F(Wheel, TurningTheRimWritesTheAngleAsAFractionOfTheFullTurn) {
    struct Case {
        const char* what;
        float from;
        float to;
        float step;
        float expected;
    };
    // The axis is the angle over 540: 90 degrees give about 0.167, negative when clockwise. Three
    // turns are 1080 degrees of finger travel, but the angle is held at 540 and the axis at 1.
    const Case cases[] = {
        {"a quarter turn counter-clockwise", -45, 45, 5, 90.0f / 540.0f},
        {"a quarter turn clockwise", 45, -45, 5, -90.0f / 540.0f},
        {"a jump of more than 90 degrees between two events adds nothing", 60, 100, 20, 20.0f / 540.0f},
        {"three full turns stop at 540 degrees", 0, 3 * 360, 5, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Turn(c.from, c.to, c.step);
        EXPECT_NEAR(Axis(), c.expected, 1e-4f);
        EXPECT_LE(std::abs(wheel->currentAngle()), 540.0f);
        Pointers().PointerUp(0, OnRim(c.to));
        // Back to the centre before the next case.
        engine.RunFor(30.0f);
        ASSERT_NEAR(Axis(), 0.0f, 1e-4f);
    }
}

TEST_F(Wheel, RecentresInThePhysicsStepsOnlyOnceLetGo) {
    Turn(-45, 45, 5);
    // Kept as the reference for both the held wheel and the decay after release.
    const float turned = Axis();
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(Axis(), turned) << "a held wheel stays where it is";

    Pointers().PointerUp(0, OnRim(45));
    EXPECT_FLOAT_EQ(Axis(), turned) << "it turns back only in the physics steps";
    engine.RunFor(1.0f);
    // About 50 steps that each take 2% of the angle.
    EXPECT_NEAR(Axis(), turned * std::pow(0.98f, 50.0f), 0.01f);
    EXPECT_GT(Axis(), 0.0f);
    EXPECT_NEAR(wheel->WheelImage->transform().localEulerAngles().z, wheel->currentAngle(), 0.01f)
        << "the picture shows the angle";
    engine.RunFor(10.0f);
    EXPECT_NEAR(Axis(), 0.0f, 1e-3f);
}

}  // namespace
