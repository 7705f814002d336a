/*
 * Drags a movement stick by one finger and compares two results of the same offset: where the knob
 * is drawn and what the axes hold. Each case builds its own stick, sets its curve before the
 * touch, drags, checks, releases and checks that the axes and the ring have gone back.
 */
#include "game/core/controls/Joystick.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "content/ui/ControlPanels.h"
#include "engine/input/VirtualInput.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::input::VirtualInput;

class Joystick : public controls_test::ControlsFixture {
protected:
    engine::Ref<::Joystick> MakeStick() {
        return content::ui::CreateJoystick(game, "Stick", Vector2(800.0f, 600.0f), kHome, ::Joystick::AxisOption::Both,
                                           "Horizontal", "Vertical");
    }
    static constexpr Vector2 kHome{300.0f, 300.0f};
};

TEST_F(Joystick, ADragWritesTheClampedDeflectionThroughTheCurveAndReleaseWritesZero) {
    struct Case {
        const char* what;
        Vector2 offset;
        engine::AnimationCurve curve;
        Vector2 knob;
        Vector2 axes;
    };
    // The travel is 100, so 60 reads 0.6 and 150 is cut to 1. For (100, 100) each axis is clamped
    // alone to 1, while the knob stays on the circle at 100 / sqrt(2) = 70.71. The curve gets the
    // size without its sign: 0.8 becomes 0.4, then -0.4. An empty curve changes nothing.
    const Case cases[] = {
        {"inside the travel", {60, 80}, {}, {60, 80}, {0.6f, 0.8f}},
        {"past the travel on one axis", {150, 0}, {}, {100, 0}, {1, 0}},
        {"the square clamps the value, the circle the knob", {100, 100}, {}, {70.71f, 70.71f}, {1, 1}},
        {"left and down read negative", {-50, -30}, {}, {-50, -30}, {-0.5f, -0.3f}},
        {"the curve maps each axis' size", {60, -80}, engine::AnimationCurve::Linear(0, 0, 1, 0.5f), {60, -80},
         {0.3f, -0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Ref<::Joystick> stick = MakeStick();
        stick->InputModefaer = c.curve;
        // The ring jumps to where the finger lands; the knob follows the finger from there.
        const Vector2 finger(400.0f, 250.0f);
        Drag(0, finger, finger + c.offset);

        // Measured from the ring, so the place where the ring landed drops out.
        const Vector3 knob = stick->Thumb->transform().position() - stick->Base->transform().position();
        EXPECT_NEAR(knob.x, c.knob.x, 0.01f);
        EXPECT_NEAR(knob.y, c.knob.y, 0.01f);
        EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), c.axes.x, 1e-4f);
        EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), c.axes.y, 1e-4f);

        Pointers().PointerUp(0, finger + c.offset);
        // No step comes between release and reading, so the release must write the zeros itself.
        EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
        EXPECT_EQ(stick->Base->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), kHome);
        // Leaves the spot and the axis names to the next case's stick.
        stick->gameObject().SetActive(false);
    }
}

}  // namespace
