/*
 * Checks when the pointer is captured and when it is let go: on a pause, on Escape and when the
 * component's object is destroyed. The fixture asks for the lock and runs one step, so each test
 * starts with a captured pointer. Changes are made first and read after a further step, from both
 * Input and the static IsLocked flag.
 */
#include "game/camera/utilities/CursorLocking.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"

namespace {

using engine::input::Input;
using Game::Character::Utils::CursorLocking;

class CursorLockingTest : public testing::Test {
protected:
    CursorLockingTest() {
        lock = engine::GameObject::Create("CursorLocking")->AddComponent<CursorLocking>();
        lock->LockCursor = true;
        engine.Step();
    }
    // The time scale is static, so it is restored here even if a failed assertion ends a test
    // during the pause.
    ~CursorLockingTest() override { engine::Time::SetTimeScale(1.0f); }

    // Press and release get a step each, so that one frame sees the key down before it comes up.
    void Press(engine::input::KeyCode key) {
        engine::input::InputEvent event;
        event.code = static_cast<int32_t>(key);
        input.Queue(event);
        event.type = engine::input::InputEventType::KeyUp;
        engine.Step();
        input.Queue(event);
        engine.Step();
    }

    engine::Engine engine;
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
    engine::Ref<CursorLocking> lock;
};

TEST_F(CursorLockingTest, APauseFreesThePointerUntilTheGameResumes) {
    ASSERT_TRUE(Input::cursorLocked());
    EXPECT_TRUE(CursorLocking::IsLocked);
    engine::Time::SetTimeScale(0.0f);
    engine.Step();
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_TRUE(Input::cursorVisible());
    EXPECT_FALSE(CursorLocking::IsLocked);
    engine::Time::SetTimeScale(1.0f);
    engine.Step();
    EXPECT_TRUE(Input::cursorLocked());
}

TEST_F(CursorLockingTest, EscapeFreesThePointerAndItStaysFree) {
    Press(engine::input::KeyCode::Escape);
    // Escape clears the request itself, unlike a pause, so later steps do not capture the pointer
    // again.
    EXPECT_FALSE(lock->LockCursor);
    engine.Step();
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_FALSE(CursorLocking::IsLocked);
}

TEST_F(CursorLockingTest, TheScenesPointerGoesFreeWithIt) {
    ASSERT_TRUE(Input::cursorLocked());
    engine::Object::Destroy(engine::MakeRef(lock->gameObject()));
    engine.Step();
    EXPECT_FALSE(Input::cursorLocked()) << "the next scene does not inherit a captured pointer";
    EXPECT_TRUE(Input::cursorVisible());
    EXPECT_FALSE(CursorLocking::IsLocked);
}

}  // namespace
