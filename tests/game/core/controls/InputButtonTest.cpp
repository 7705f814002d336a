/*
 * Drives on-screen controls from outside, by a finger or by a named virtual button, then runs
 * frames and reads back clicks, enabled flags and button states. The controls come from the panel
 * helpers, so the wiring those helpers do is under test too. Both suites take the engine, the UI
 * root and the fingers from one shared fixture.
 */
#include "game/core/controls/InputButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"
#include "content/ui/ControlPanels.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/LookControlsSwitcher.h"

namespace {

using engine::Vector2;
using engine::input::VirtualInput;
using Game::GlobalComponent::Controls;

class ButtonsFixture : public controls_test::ControlsFixture {
protected:
    engine::Ref<controls_test::ButtonReader> Reader(const std::string& name) {
        return controls_test::ButtonReader::Add(name);
    }
};

// Inside these suites the plain names mean the test classes, so the components are written with
// their namespace or a leading "::".
class InputButton : public ButtonsFixture {};
class LookControlsSwitcher : public ButtonsFixture {};

TEST_F(InputButton, ClicksOnceWhenItsNamedButtonGoesDown) {
    engine::Ref<engine::GameObject> button = content::ui::CreateScreenButton(game, "Jump", "Jump", "Jump", Vector2(300, 300));
    button->AddComponent<Game::GlobalComponent::InputButton>()->InputButtonName = "Jump";
    int clicks = 0;
    button->GetComponent<engine::ui::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    engine.Step();

    // As a key of the desktop mapping presses it.
    VirtualInput::SetButtonDown("Jump");
    // Four frames held and two after release: a click for each held frame, or another on release,
    // would take the count past 1.
    engine.RunFrames(4);
    VirtualInput::SetButtonUp("Jump");
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LookControlsSwitcher, HandsTheLookAxesToTheAimPadAndHoldsAimAndFire) {
    engine::Ref<TouchPad> look = content::ui::CreateLookPad(game, "RotatePad");
    engine::Ref<JoyPad> aim = content::ui::CreateAimPad(game, "AimJoystick", Vector2(1650, 280));
    engine::Ref<controls_test::ButtonReader> fire = Reader("Fire");
    engine.Step();

    Pointers().PointerDown(0, Vector2(1650, 280));
    engine.RunFrames(3);
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(aim->enabled());
    EXPECT_TRUE(Controls::GetButton("Aim"));
    // Three frames have passed with the finger down, so a press repeated while held would count
    // more than 1 here.
    EXPECT_EQ(fire->downFrames, 1);

    Pointers().PointerUp(0, Vector2(1650, 280));
    engine.Step();
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(aim->enabled());
    EXPECT_FALSE(Controls::GetButton("Aim"));
    EXPECT_EQ(fire->upFrames, 1);
    // The axis has to survive the pads changing places, since the look pad needs it again.
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal_R"));
    EXPECT_EQ(WarningsContaining("is held already"), 0) << "the pads never held a name at once";
}

TEST_F(LookControlsSwitcher, WithoutALookPadItSaysSoAndSwitchesItselfOff) {
    engine::Ref<JoyPad> aim = content::ui::CreateAimPad(game, "AimJoystick", Vector2(1650, 280));
    // No step has run yet: the warning and the switch-off both come while the aim pad is being
    // created.
    EXPECT_EQ(WarningsContaining("Can't find TouchPad"), 1);
    EXPECT_FALSE(aim->GetComponent<::LookControlsSwitcher>()->enabled());
    Pointers().PointerDown(0, Vector2(1650, 280));
    engine.Step();
    EXPECT_FALSE(aim->enabled()) << "the aim pad stays as the panel set it";
}

}  // namespace
