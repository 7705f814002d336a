/*
 * Exercises the input hub together with the presets that fill its slots, without real devices. A
 * frame is a step of the engine, then the hub's update, which clears the slots and settles the
 * preset, then the preset's writes from made-up readings. Readers ask the hub by slot and pass a
 * default, which they get back when the slot is invalid or too old. Steps without a refresh are
 * therefore how the tests let readings age.
 */
#include "game/core/input/InputManager.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/input/CustomInput.h"
#include "game/core/input/ThirdPersonInput.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using Game::Character::Input::InputGroup;
using Game::Character::Input::InputPreset;
using Game::Character::Input::InputType;
using Game::Character::Input::ThirdPersonInput;
using Hub = Game::Character::Input::InputManager;

class InputManager : public testing::Test {
protected:
    // The preset is already on the object when the hub is added, and the hub has it as its current
    // input without a step.
    InputManager() {
        Ref<GameObject> holder = GameObject::Create("CameraInput");
        preset = holder->AddComponent<ThirdPersonInput>();
        hub = holder->AddComponent<Hub>();
    }

    // One frame's refresh with the preset fed the given readings.
    void Refresh(const ThirdPersonInput::Readings& readings) {
        // The update has to come first, since it would wipe whatever the preset had written. The
        // engine is not stepped here: the caller does that, and so decides how many frames lie
        // between two refreshes.
        hub->GameUpdate();
        preset->Apply(hub->inputs, readings);
    }

    // Readings are matched by position in ButtonSlots. A button missing from that table leaves
    // them all false.
    static ThirdPersonInput::Readings Pressing(InputType button) {
        ThirdPersonInput::Readings readings;
        for (size_t i = 0; i < ThirdPersonInput::ButtonSlots.size(); ++i)
            readings.buttons[i] = ThirdPersonInput::ButtonSlots[i].first == button;
        return readings;
    }

    engine::Engine engine;
    Ref<ThirdPersonInput> preset;
    Ref<Hub> hub;
};

TEST_F(InputManager, SlotsHoldTheirKindAndStayInvalidUntilTheFirstRefresh) {
    for (int i = 0; i <= static_cast<int>(InputType::InputLast); ++i) {
        EXPECT_EQ(hub->GetInput(static_cast<InputType>(i)).Type, static_cast<InputType>(i));
        EXPECT_FALSE(hub->GetInput(static_cast<InputType>(i)).Valid);
    }
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Jump, false));
    EXPECT_FALSE(hub->IsValid);
    EXPECT_EQ(hub->currInput, preset);
    // Asking for the instance finds the hub already there and makes no second one.
    EXPECT_EQ(&Hub::Instance(), hub.Get());
}

TEST_F(InputManager, AReadingCountsInItsFrameAndTheNextOnlyThenReadsAsTheDefault) {
    engine.Step();
    Refresh(Pressing(InputType::Fire));
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Fire, false));
    // The default is true, so false proves that the preset wrote the unpressed button.
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Aim, true));
    // The next frame's physics steps run before its refresh and still see this one.
    engine.Step();
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Fire, false));
    EXPECT_TRUE(hub->GetInput(InputType::Fire).Valid);
    // Nobody refreshed the hub since: what it holds is stale, and every reader says so.
    engine.Step();
    // Reads through the const reference come first, so they meet the old slots before a non-const
    // call could change anything in them.
    const Hub& readOnly = *hub;
    EXPECT_FALSE(readOnly.GetInput(InputType::Fire).Valid);
    EXPECT_FALSE(readOnly.GetInput<bool>(InputType::Fire, false));
    EXPECT_FALSE(hub->GetInput(InputType::Fire).Valid);
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Fire, false));
    // The refresh had filled this slot too, so getting the 7 back shows that age alone turns a
    // reader to its default.
    EXPECT_EQ(hub->GetInput<Vector2>(InputType::Move, Vector2(7.0f, 7.0f)).x, 7.0f);
    // The next refresh brings the slots back.
    Refresh(Pressing(InputType::Fire));
    EXPECT_TRUE(hub->GetInput(InputType::Fire).Valid);
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Fire, false));
}

TEST_F(InputManager, EveryRefreshClearsTheSlotsBeforeThePresetWritesThem) {
    // The custom preset writes only what it is fed, so whatever it is not fed in a frame reads invalid.
    const auto custom = hub->gameObject().AddComponent<Game::Character::Input::CustomInput>();
    hub->GameInputs.push_back(custom);
    // Only asks for the preset; the hub switches over in its next update.
    hub->InputPreset = InputPreset::Custom;
    engine.Step();
    hub->GameUpdate();
    custom->OnZoom(0.25f);
    ASSERT_TRUE(hub->GetInput(InputType::Zoom).Valid);
    engine.Step();
    hub->GameUpdate();
    // A reading still counts in the frame after its own, so age cannot explain this: the update
    // must have cleared the slot.
    EXPECT_FALSE(hub->GetInput(InputType::Zoom).Valid);
    EXPECT_EQ(hub->GetInput<float>(InputType::Zoom, 0.0f), 0.0f);

    // A slot the preset may no longer write stays cleared after the next refresh.
    hub->InputPreset = InputPreset::ThirdPerson;
    engine.Step();
    Refresh(Pressing(InputType::Jump));
    ASSERT_TRUE(hub->GetInput(InputType::Jump).Valid);
    hub->EnableInputGroup(InputGroup::Character, false);
    engine.Step();
    // Jump is still reported as pressed, but its group is off, so the preset's write is refused
    // and the cleared slot stays invalid. Move belongs to another group and is filled as before.
    Refresh(Pressing(InputType::Jump));
    EXPECT_FALSE(hub->GetInput(InputType::Jump).Valid);
    EXPECT_TRUE(hub->GetInput(InputType::Move).Valid);
}

TEST_F(InputManager, AReleasedButtonReadsFalseAndUnfilledSlotsKeepTheirDefaults) {
    engine.Step();
    Refresh(Pressing(InputType::Jump));
    engine.Step();
    Refresh({});
    // Defaults opposite to the expected result tell a written false from a missing value.
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Jump, true));
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Die, false));
    EXPECT_EQ(hub->GetInput<Vector2>(InputType::Pan, Vector2(3.0f, 3.0f)).x, 3.0f);
    // A valid slot asked for as the wrong type throws instead of falling back to the default, so
    // callers must know the type of each slot.
    EXPECT_THROW(hub->GetInput<float>(InputType::Jump, 0.0f), std::bad_any_cast);
    // 19 lies past the last slot, and the lookup checks its range.
    EXPECT_THROW(hub->GetInput(static_cast<InputType>(19)), std::out_of_range);
}

TEST_F(InputManager, ThePointerTurnsTheViewOnlyWhileTheLookStickRestsAndThePointerIsLocked) {
    struct Case {
        Vector2 look;
        bool locked;
        float expectedX;
    };
    // The pointer reading is 5 in every row. It passes with the stick at rest and the pointer
    // locked, gives 0 when unlocked, and loses to a stick at 0.5.
    const Case cases[] = {
        {{0.0f, 0.0f}, true, 5.0f}, {{0.0f, 0.0f}, false, 0.0f}, {{0.5f, 0.0f}, true, 0.5f}};
    for (const Case& c : cases) {
        ThirdPersonInput::Readings readings;
        readings.look = c.look;
        readings.pointer = Vector2(5.0f, 1.0f);
        readings.pointerLocked = c.locked;
        engine.Step();
        Refresh(readings);
        // The default of 9 appears in no row, so even the zero must have been written.
        EXPECT_EQ(hub->GetInput<Vector2>(InputType::Rotate, Vector2(9.0f, 9.0f)).x, c.expectedX);
    }
}

TEST_F(InputManager, ADisabledGroupIsNotWrittenAndAnUnknownPresetChangesNothing) {
    hub->EnableInputGroup(InputGroup::Character, false);
    engine.Step();
    Refresh(Pressing(InputType::Fire));
    EXPECT_FALSE(hub->GetInput(InputType::Fire).Valid);
    EXPECT_TRUE(hub->GetInput(InputType::Aim).Valid);

    // No input on this hub serves this preset, so the request leaves both the setting and the
    // current input alone.
    hub->SetInputPreset(InputPreset::RTS);
    EXPECT_EQ(hub->InputPreset, InputPreset::ThirdPerson);
    EXPECT_EQ(hub->currInput, preset);
}

TEST_F(InputManager, TheCustomPresetTakesOverWhenAskedForAndWritesWhatItIsFed) {
    const auto custom = hub->gameObject().AddComponent<Game::Character::Input::CustomInput>();
    hub->GameInputs.push_back(custom);
    hub->InputPreset = InputPreset::Custom;
    engine.Step();
    hub->GameUpdate();
    // The current input is held as the base type, hence the conversion before comparing.
    EXPECT_EQ(hub->currInput, Ref<Game::Character::Input::GameInput>(custom));
    custom->OnZoom(0.25f);
    EXPECT_EQ(hub->GetInput<float>(InputType::Zoom, 0.0f), 0.25f);
    // Clears the slots within the same frame, so the value just read as 0.25 is gone without any
    // step.
    hub->ResetInputArray();
    EXPECT_EQ(hub->GetInput<float>(InputType::Zoom, 0.0f), 0.0f);
}

// Uses no fixture, because the fixture would add a hub before the first request.
TEST(InputManagerInstance, AskedForBeforeAnyExistsMakesOneUnderTheCameraRoot) {
    engine::Engine engine;
    Hub& hub = Hub::Instance();
    EXPECT_EQ(hub.gameObject().name(), "CameraInput");
    EXPECT_EQ(hub.gameObject().parent()->name(), "GameCamera");
    // The hub made on demand has no preset beside it, so its update must cope with a null current
    // input and leave readers their defaults.
    EXPECT_FALSE(hub.currInput);
    hub.GameUpdate();
    EXPECT_FALSE(hub.GetInput<bool>(InputType::Fire, false));
}

}  // namespace
