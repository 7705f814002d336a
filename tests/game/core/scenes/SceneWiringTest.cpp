// The game's real scenes, headless: what the menu and the game scene are put together from.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Game::Managers::SoundManager;

// Builds on the sound fixture, whose engine and log the tests use; the log is also checked for
// errors raised while the scenes are put together.
class SceneWiring : public SoundFixture {
protected:
    // Makes the real scenes known by name. None is loaded until a test calls Load.
    SceneWiring() { content::RegisterScenes(); }

    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        // A few frames for the load and for the new components to start.
        engine.RunFrames(3);
    }

    // An element of the menu's settings panel, which is found while the panel is hidden too.
    static Ref<engine::Transform> Setting(const std::string& name) {
        // The search starts from the canvas, which is active, and goes down through its transform.
        // Without a canvas the result is null.
        const Ref<GameObject> canvas = GameObject::Find("Canvas");
        return canvas ? canvas->transform().Find("SettingsPanel/" + name) : nullptr;
    }

    // Goes through SwitchPanel, which toggles: a second call would shut the panel again. It needs
    // the menu loaded and its manager started.
    void OpenSettings() {
        const Ref<engine::Transform> panel = GameObject::Find("Canvas")->transform().Find("SettingsPanel");
        ASSERT_TRUE(panel);
        engine::Object::FindObjectOfType<MenuPanelManager>()->SwitchPanel(
            panel->gameObject().GetComponent<engine::anim::Animator>());
        // Lets the newly shown controls start and take over the stored values before a test reads
        // them.
        engine.RunFrames(2);
    }
};

TEST_F(SceneWiring, TheMenuPlaysMusicOnceBenchmarkedAndKeepsOnePlayerAcrossLoads) {
    // Must be stored before the menu is loaded, since the music depends on the benchmark having
    // been done.
    BaseProfile::StoreValue(true, "PerformanceDetected");
    Load("Menu");
    ASSERT_TRUE(BackgroundMusic::instance);
    EXPECT_TRUE(BackgroundMusic::instance->GetAudioSource()->isPlaying());

    // Kept to compare identity: after going to the game and back it must be the very same player,
    // not a new one with equal settings.
    const Ref<BackgroundMusic> first = BackgroundMusic::instance;
    Load("Game");
    Load("Menu");
    EXPECT_EQ(BackgroundMusic::instance, first);
    // The menu was loaded twice, but no second player may be left beside the first.
    EXPECT_EQ(engine::Object::FindObjectsOfType<BackgroundMusic>().size(), 1u);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneWiring, TheSettingsSlidersAndToggleSetTheVolumes) {
    // Two different values, set before the load, so that a slider wired to the wrong setting would
    // show the wrong number.
    SoundManager::instance().SetSoundValue(0.8f);
    SoundManager::instance().SetMusicValue(0.6f);
    Load("Menu");
    OpenSettings();

    const Ref<engine::ui::Slider> sound =
        Setting("SoundSlider")->gameObject().GetComponent<engine::ui::Slider>();
    const Ref<engine::ui::Slider> music =
        Setting("MusicSlider")->gameObject().GetComponent<engine::ui::Slider>();
    const Ref<engine::ui::Toggle> toggle =
        Setting("SoundToggle")->gameObject().GetComponent<engine::ui::Toggle>();
    // Checked together, because the lines below use all three.
    ASSERT_TRUE(sound && music && toggle);
    // Each shows its own setting when the panel opens.
    EXPECT_FLOAT_EQ(sound->value(), 0.8f);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    EXPECT_TRUE(toggle->isOn());

    // Each slider is moved in turn and both values are read back, which proves that moving one
    // leaves the other alone: 0.25 goes to the sound while the music stays at 0.6.
    sound->SetValue(0.25f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), 0.6f);
    music->SetValue(0.4f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.25f);

    // Switching the toggle off brings the sound value to 0, and the slider has to follow it
    // instead of staying at 0.25.
    toggle->SetIsOn(false);
    EXPECT_EQ(SoundManager::instance().GetSoundValue(), 0.0f);
    EXPECT_EQ(sound->value(), 0.0f);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneWiring, TheGameSceneHoldsTheControlsTheCameraAndThePointSounds) {
    Load("Game");
    // The full path also fixes where the controls hang in the hierarchy, not just that they exist.
    const Ref<GameObject> controls = GameObject::Find("UI/Canvas/Game/Controls");
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->GetComponent<Game::GlobalComponent::ControlsPanelManager>());

    const Ref<GameObject> camera = GameObject::Find("GameCamera");
    ASSERT_TRUE(camera);
    // The game camera is the one drawing, from behind the target it follows at the start point.
    const Ref<engine::render::Camera> main = engine::render::Camera::main();
    ASSERT_TRUE(main);
    // Compares addresses, so the main camera must be the child named "Camera" under "GameCamera"
    // itself.
    EXPECT_EQ(&main->transform(), camera->transform().Find("Camera").Get());
    // Behind means further down the z axis than -10, with the view almost straight along +z: a
    // forward z above 0.99 allows a tilt of about 8 degrees.
    EXPECT_LT(main->transform().position().z, -10.0f);
    EXPECT_GT(main->transform().forward().z, 0.99f);
    // The only other camera is the minimap's, drawing its corner of the screen.
    const auto cameras = engine::Object::FindObjectsOfType<engine::render::Camera>();
    ASSERT_EQ(cameras.size(), 2u);
    // The order of the found cameras is not relied on; whichever is not the main one is taken.
    const Ref<engine::render::Camera> other = cameras[0] == main ? cameras[1] : cameras[0];
    EXPECT_EQ(other->gameObject().name(), "MiniMapCamera");

    // These have to be in place once the scene has loaded, the pool as a component and the point
    // sounds through their shared instance.
    EXPECT_TRUE(engine::Object::FindObjectOfType<Game::GlobalComponent::PoolManager>());
    EXPECT_NE(Game::GlobalComponent::PointSoundManager::Instance(), nullptr);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game_test
