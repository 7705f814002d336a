#pragma once

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

// The built-in presets of the third-person camera of the big body forms.
class ThirdPersonConfigBIG : public Config {
    ENGINE_COMPONENT(ThirdPersonConfigBIG)
public:
    void LoadDefault() override;
};

}  // namespace Game::Character::Config
