#pragma once

#include "engine/core/Behaviour.h"
#include "game/core/sound/SoundManager.h"

// Sets the slider next to it to its sound setting when it is created. It does not follow later changes.
class SoundSliderController : public engine::Behaviour {
    ENGINE_COMPONENT(SoundSliderController)

public:
    Game::Managers::SoundManager::SoundType SoundType = Game::Managers::SoundManager::SoundType::Sound;

    void Awake() override;
};
