#pragma once

#include "engine/core/Behaviour.h"

// What the settings screen's volume sliders call. When it starts it re-applies both settings, so every
// listener hears them and both are stored again.
class LocalSoundManager : public engine::Behaviour {
    ENGINE_COMPONENT(LocalSoundManager)

public:
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);

    void Start() override;
};
