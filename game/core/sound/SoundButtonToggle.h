#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "game/core/sound/SoundManager.h"

// The on/off switch of one sound setting, next to a toggle: on exactly while the setting is above 0.
// Switching it off stores volume 0 (the mute flags are for pauses and advertisements), so switching it
// back on cannot know the earlier volume and gives 0.5. The toggle's value change is bound to ToggleAction.
class SoundButtonToggle : public engine::Behaviour {
    ENGINE_COMPONENT(SoundButtonToggle)

public:
    // The slider of the same setting, kept in step when the toggle is used; optional.
    engine::Ref<engine::ui::Slider> ValueSlider;
    Game::Managers::SoundManager::SoundType Type = Game::Managers::SoundManager::SoundType::Sound;

    void ToggleAction(bool isChecked);

    void Awake() override;
    void Start() override;

private:
    void Show(float value) const;
};
