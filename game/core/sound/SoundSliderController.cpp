/*
 * Gives the slider its starting position from the volume setting, ignoring the mute flags.
 */
#include "game/core/sound/SoundSliderController.h"

#include "engine/ui/Slider.h"

using Game::Managers::SoundManager;

void SoundSliderController::Awake() {
    if (const auto slider = GetComponent<engine::ui::Slider>())
        slider->SetValue(SoundManager::instance().GetValueByType(SoundType));
}
