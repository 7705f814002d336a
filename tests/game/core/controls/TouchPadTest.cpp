/*
 * Follows one finger over the look pad frame by frame: landing, moving, resting and lifting. The
 * axis holds the motion of a single frame, not the distance from the landing point, so it must
 * fall back to 0 as soon as the motion ends.
 */
#include "game/core/controls/TouchPad.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "content/ui/ControlPanels.h"
#include "engine/input/VirtualInput.h"

namespace {

using engine::Vector2;
using engine::input::VirtualInput;

class TouchPad : public controls_test::ControlsFixture {};

TEST_F(TouchPad, LookWritesEachFramesMotionAsAFractionOfTheLongerScreenSide) {
    content::ui::CreateLookPad(game, "RotatePad");
    engine.Step();
    Pointers().PointerDown(0, Vector2(1000, 500));
    engine.Step();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f);

    Pointers().PointerMove(0, Vector2(1096, 500));
    engine.Step();
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), 0.05f, 1e-6f) << "96 of 1920 pixels";
    EXPECT_EQ(VirtualInput::GetAxis("Vertical_R"), 0.0f);

    engine.Step();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f) << "a finger at rest writes 0";

    Pointers().PointerMove(0, Vector2(1096, 554));
    // Moved and lifted within one frame: the 54 pixels of that last move must not be left on the
    // axis.
    Pointers().PointerUp(0, Vector2(1096, 554));
    engine.Step();
    EXPECT_EQ(VirtualInput::GetAxis("Vertical_R"), 0.0f) << "lifting the finger writes 0";
}

}  // namespace
