/*
 * Runs the sliders and toggles of a settings screen against the shared volume settings. A moved
 * slider reaches the settings through LocalSoundManager, and a flipped toggle through its
 * SoundButtonToggle, after which the linked slider has moved too. In the other direction a changed
 * setting flips the toggle but leaves an existing slider where it is. Stored volumes are written
 * before the controls are made, and the engine is stepped once after a toggle is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/sound/LocalSoundManager.h"
#include "game/core/sound/SoundButtonToggle.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/sound/SoundSliderController.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::ui::DefaultControls;
using engine::ui::Slider;
using engine::ui::Toggle;
using Game::Managers::SoundManager;
using SoundType = SoundManager::SoundType;

// A settings screen as the menu wires it: per setting a slider bound to LocalSoundManager and a toggle
// bound to its SoundButtonToggle.
class SoundSettingsScreen : public game_test::SoundFixture {
protected:
    SoundSettingsScreen() {
        canvas = DefaultControls::CreateCanvas();
        local = GameObject::Create("Sound settings")->AddComponent<LocalSoundManager>();
    }

    Ref<engine::Transform> Parent() const { return engine::MakeRef(canvas->transform()); }

    Ref<Slider> MakeSlider(SoundType type) {
        Ref<Slider> slider = DefaultControls::CreateSlider(Parent());
        // Every type other than Music is bound to the sound volume.
        slider->onValueChanged.AddListener(local, type == SoundType::Music
                                                      ? &LocalSoundManager::SetMusicVolume
                                                      : &LocalSoundManager::SetSoundVolume);
        GameObject& object = slider->gameObject();
        // The object is inactive while the component is added, so its SoundType is already set
        // when it becomes active.
        object.SetActive(false);
        object.AddComponent<SoundSliderController>()->SoundType = type;
        object.SetActive(true);
        return slider;
    }

    // The slider may be null, for a toggle that works without one. As with the slider, the fields
    // and the listener are in place before the object is made active.
    Ref<Toggle> MakeToggle(SoundType type, const Ref<Slider>& slider) {
        Ref<Toggle> toggle = DefaultControls::CreateToggle(Parent(), "Toggle", "On");
        GameObject& object = toggle->gameObject();
        object.SetActive(false);
        Ref<SoundButtonToggle> button = object.AddComponent<SoundButtonToggle>();
        button->Type = type;
        button->ValueSlider = slider;
        toggle->onValueChanged.AddListener(button, &SoundButtonToggle::ToggleAction);
        object.SetActive(true);
        return toggle;
    }

    Ref<engine::ui::Canvas> canvas;
    Ref<LocalSoundManager> local;
};

// These fixtures share their names with the components under test and hide them from here on. They
// have to stay below SoundSettingsScreen, whose methods use the same names for the components;
// later code needs the leading :: to reach those.
class SoundButtonToggle : public SoundSettingsScreen {};
class SoundSliderController : public SoundSettingsScreen {};

TEST_F(SoundSliderController, ShowsTheSettingWhenCreatedAndNoLaterChange) {
    BaseProfile::StoreValue(0.3, "SoundVolume");
    BaseProfile::StoreValue(0.6f, "MusicVolume");
    const Ref<Slider> sound = MakeSlider(SoundType::Sound);
    const Ref<Slider> music = MakeSlider(SoundType::Music);
    EXPECT_FLOAT_EQ(sound->value(), 0.3f);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    // Changes the setting behind the slider's back: the slider must keep the 0.3 it took when it
    // was made.
    SoundManager::instance().SetSoundValue(0.9f);
    EXPECT_FLOAT_EQ(sound->value(), 0.3f);
    // Moving a slider sets its setting.
    music->SetValue(0.2f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), 0.2f);
}

TEST_F(SoundButtonToggle, IsOnExactlyWhileItsSettingIsAboveZero) {
    // Only sound is stored as 0. Music has no stored value and starts at full volume, so its
    // toggle comes up on.
    BaseProfile::StoreValue(0.0, "SoundVolume");
    const Ref<Toggle> sound = MakeToggle(SoundType::Sound, nullptr);
    const Ref<Toggle> music = MakeToggle(SoundType::Music, nullptr);
    engine.Step();
    EXPECT_FALSE(sound->isOn());
    EXPECT_TRUE(music->isOn());

    SoundManager::instance().SetSoundValue(0.4f);
    // The toggle follows the change at once, without another engine step.
    EXPECT_TRUE(sound->isOn());
    SoundManager::instance().SetMusicValue(0.0f);
    EXPECT_FALSE(music->isOn());
    // The music change must not touch the sound toggle.
    EXPECT_TRUE(sound->isOn());
}

TEST_F(SoundButtonToggle, OffSilencesTheSettingAndOnRestoresHalfVolume) {
    struct Case {
        SoundType type;
        const char* storedKey;
    };
    for (const Case& c : {Case{SoundType::Sound, "SoundVolume"}, Case{SoundType::Music, "MusicVolume"}}) {
        SCOPED_TRACE(c.storedKey);
        // Starts at 0.3 so that the 0.5 expected after switching on again cannot be mistaken for
        // the old volume coming back.
        SoundManager::instance().SetValueByType(0.3f, c.type);
        const Ref<Slider> slider = MakeSlider(c.type);
        const Ref<Toggle> toggle = MakeToggle(c.type, slider);
        engine.Step();
        ASSERT_TRUE(toggle->isOn());

        toggle->SetIsOn(false);
        EXPECT_EQ(SoundManager::instance().GetValueByType(c.type), 0.0f);
        EXPECT_EQ(slider->value(), 0.0f);
        // The volume itself goes to 0: the mute flags are not used.
        EXPECT_FALSE(SoundManager::instance().SoundMuted() || SoundManager::instance().MusicMuted());

        toggle->SetIsOn(true);
        EXPECT_FLOAT_EQ(SoundManager::instance().GetValueByType(c.type), 0.5f);
        EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    }
    // The controls of the first pass still exist during the second, so this also shows that the
    // music pass left the sound volume alone.
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.5f);
}

TEST_F(SoundButtonToggle, SwitchedOnWithAVolumeKeepsItAndLeavesTheSliderAlone) {
    const Ref<Slider> slider = MakeSlider(SoundType::Sound);
    const Ref<Toggle> toggle = MakeToggle(SoundType::Sound, slider);
    engine.Step();
    // The toggle is on already, so the action is called directly instead of through a change of
    // its state.
    toggle->GetComponent<::SoundButtonToggle>()->ToggleAction(true);
    // Still 1, not 0.5: half volume is given only when the setting is at 0.
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(SoundButtonToggle, AGoneToggleIgnoresLaterChanges) {
    const Ref<Toggle> toggle = MakeToggle(SoundType::Sound, nullptr);
    engine.Step();
    // Destroys the object at once, so it is already gone when the volume changes on the next line.
    engine::Object::DestroyImmediate(Ref<GameObject>(toggle->gameObject()));
    SoundManager::instance().SetSoundValue(0.0f);
    // Here log is the memory sink of SoundFixture, which shows whether the change logged an error.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
