/*
 * Exercises the work that the camera mode base class does each frame: preset blending, the
 * orthographic switch, the look-at marker and the live window. A minimal mode places the camera 4
 * m behind its target, which gives the checks on sizes and distances known numbers. The fixture
 * runs one frame before each test; the tests then change the mode, its configuration or the input
 * and step the engine to see the effect.
 */
#include "game/camera/modes/CameraMode.h"

#include <gtest/gtest.h>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/GuiRecorder.h"
#include "engine/ui/UiModule.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/config/ThirdPersonConfig.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::Character::Config::ThirdPersonConfig;

// Stands the camera 4 m behind its target, reading nothing but the base's per-frame work.
class StandMode : public Game::Character::Modes::CameraMode {
    ENGINE_COMPONENT(StandMode)
public:
    Game::Character::Modes::Type Type() const override { return Game::Character::Modes::Type::ThirdPerson; }
    void Init() override {
        CameraMode::Init();
        // Asks for the base configuration type and gets the ThirdPersonConfig that the fixture
        // adds to the same object before the mode.
        config = GetComponent<Game::Character::Config::Config>();
    }
    void PostUpdate() override {
        // The look-at point has to be refreshed before the camera is placed from it; the
        // orthographic and marker tests measure against it too.
        cameraTarget = Target->position();
        SceneCamera->transform().SetPosition(cameraTarget - Vector3::forward() * 4.0f);
    }
};

class CameraMode : public testing::Test {
protected:
    CameraMode() {
        target = engine::MakeRef(GameObject::Create("Player")->transform());
        content::BuildGameCamera(target, [this](const Ref<Transform>& root) {
            Ref<GameObject> object = GameObject::Create("ThirdPerson", root);
            config = object->AddComponent<ThirdPersonConfig>();
            mode = object->AddComponent<StandMode>();
            return Ref<Game::Character::Modes::CameraMode>(mode);
        });
        engine.Step();
    }

    // Sends key down and key up in separate frames, so the key is held for one whole frame before
    // it is released.
    void Press(engine::input::KeyCode key) {
        engine::input::InputEvent down;
        down.type = engine::input::InputEventType::KeyDown;
        down.code = static_cast<int32_t>(key);
        engine::input::InputEvent up = down;
        up.type = engine::input::InputEventType::KeyUp;
        input.Queue(down);
        engine.Step();
        input.Queue(up);
        engine.Step();
    }

    engine::Engine engine;
    // Uses the engine, so it must be declared after it. The module is added before the constructor
    // body runs the first frame.
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
    Ref<Transform> target;
    Ref<ThirdPersonConfig> config;
    Ref<StandMode> mode;
};

TEST_F(CameraMode, APresetSwitchBlendsAtItsOwnPaceThoughTheModeAndTheComponentBothStepIt) {
    mode->SetCameraConfigMode("Aim");
    mode->SetCameraConfigMode("Defaul");
    // If the mode and the component each applied the full frame time, the blend would already be
    // past 47.5 after this eighth of a second.
    engine.Step(0.125f);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);
    engine.Step(0.125f);
    // Compared exactly: a finished blend must land on the preset's value and not merely near it.
    EXPECT_EQ(config->GetFloat("FOV"), 40.0f);
}

TEST_F(CameraMode, TheOKeyTogglesTheOrthographicViewAndBackBehindTheLookAtPoint) {
    // A configuration's "Orthographic" flag would set the projection back in the same frame.
    mode->config = nullptr;
    auto& camera = *mode->SceneCamera;
    Press(engine::input::KeyCode::O);
    ASSERT_TRUE(camera.orthographic);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 2.0f);
    // Size and distance go one to two: at 4 m the size came out as 2, so a size of 3 must put the
    // camera 6 m away.
    camera.orthographicSize = 3.0f;
    // No frame is stepped after this call, as the mode's own update would move the camera back to
    // 4 m.
    mode->EnableOrthoCamera(false);
    EXPECT_FALSE(camera.orthographic);
    EXPECT_NEAR(Vector3::Distance(camera.transform().position(), mode->cameraTarget), 6.0f, 1e-4f);
}

TEST_F(CameraMode, TheCurrentPresetsOrthographicFlagSwitchesTheProjection) {
    config->SetBool("Default", "Orthographic", true);
    engine.RunFrames(2);
    EXPECT_TRUE(mode->IsOrthoCamera());
}

TEST_F(CameraMode, TheLookAtMarkerFollowsThePointAndShrinksNearTheCamera) {
    mode->CreateTargetDummy();
    EXPECT_EQ(mode->targetDummy->name(), "TargetDummy");
    EXPECT_FALSE(mode->targetDummy->activeSelf());
    mode->ShowTargetDummy = true;
    target->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    // The marker is sized by where it stood, so it settles a frame after the camera.
    engine.RunFrames(3);
    EXPECT_TRUE(mode->targetDummy->activeSelf());
    EXPECT_EQ(mode->targetDummy->transform().position(), target->position());
    // The scale is the 4 m camera distance over 70, about 0.057.
    EXPECT_NEAR(mode->targetDummy->transform().localScale().x, 4.0f / 70.0f, 1e-4f);
}

TEST_F(CameraMode, TheLiveWindowShowsWhileTheModeAsksForIt) {
    const auto windows = [] {
        return engine::ui::UiModule::Instance()
            .gui()
            .recorder()
            .CallsOfKind(engine::ui::GuiCallKind::Window)
            .size();
    };
    mode->EnableLiveGUI = true;
    engine.RunFrames(2);
    EXPECT_EQ(windows(), 1u);
    EXPECT_TRUE(
        engine::ui::UiModule::Instance().gui().recorder().Find(engine::ui::GuiCallKind::Box, "SuperFly"));
    mode->EnableLiveGUI = false;
    engine.RunFrames(2);
    // The recorder does not add up calls over time, so the count falls back to zero once the
    // window is no longer drawn.
    EXPECT_EQ(windows(), 0u);
}

}  // namespace
