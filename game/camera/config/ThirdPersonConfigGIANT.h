#pragma once

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

// The built-in presets of the third-person camera of the giant body forms.
class ThirdPersonConfigGIANT : public Config {
    ENGINE_COMPONENT(ThirdPersonConfigGIANT)
public:
    void LoadDefault() override;
};

}  // namespace Game::Character::Config
