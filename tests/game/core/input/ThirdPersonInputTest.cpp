/*
 * Checks that virtual stick and button state reaches the hub through the third-person preset. A
 * test writes VirtualInput, and each Frame steps the engine before the hub's GameUpdate, after
 * which GetInput shows the result. The hub sits on the same object as the preset, which is added
 * before it.
 */
#include "game/core/input/ThirdPersonInput.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"
#include "game/core/input/InputManager.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::input::VirtualInput;
using Game::Character::Input::InputType;
using Hub = Game::Character::Input::InputManager;

// The on-screen controls write the registry; the hub reads it through the preset once per frame.
class ThirdPersonInput : public testing::Test {
protected:
    ThirdPersonInput() {
        Ref<GameObject> holder = GameObject::Create("CameraInput");
        holder->AddComponent<Game::Character::Input::ThirdPersonInput>();
        hub = holder->AddComponent<Hub>();
    }

    void Frame() {
        engine.Step();
        hub->GameUpdate();
    }

    // The engine is declared first because input is built from it, and so it is destroyed last,
    // after hub.
    engine::Engine engine;
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
    Ref<Hub> hub;
};

TEST_F(ThirdPersonInput, TheMoveStickIsSmoothedAndHeldButtonsCountEveryFrame) {
    engine::input::VirtualAxis stick = VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::SetAxis(stick, 1.0f);
    VirtualInput::SetButtonDown("Jab");
    struct Case {
        int frame;
        float move;
        float tolerance;
    };
    int frame = 0;
    // Frames accumulate across the cases: 1, then one more to 2, then seven more to 9, where the
    // smoothed value must equal 1 exactly.
    for (const Case& c : {Case{1, 0.404f, 0.001f}, Case{2, 0.647f, 0.001f}, Case{9, 1.0f, 0.0f}}) {
        while (frame < c.frame) {
            Frame();
            ++frame;
        }
        EXPECT_NEAR(hub->GetInput<Vector2>(InputType::Move, Vector2()).x, c.move, c.tolerance) << c.frame;
        EXPECT_TRUE(hub->GetInput<bool>(InputType::MeleeArm, false)) << c.frame;
    }
    // The fallback is the opposite of the expected answer, so a returned fallback would fail the
    // check.
    EXPECT_FALSE(hub->GetInput<bool>(InputType::MeleeFoot, true));
    VirtualInput::SetButtonUp("Jab");
    Frame();
    EXPECT_FALSE(hub->GetInput<bool>(InputType::MeleeArm, true));
    EXPECT_TRUE(hub->GetInput(InputType::Rotate).Valid);
    EXPECT_FALSE(hub->GetInput(InputType::Pan).Valid);
    VirtualInput::RemoveAxis(stick);
}

}  // namespace
