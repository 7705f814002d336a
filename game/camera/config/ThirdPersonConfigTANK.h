#pragma once

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

// The built-in presets of the third-person camera of the tank body form.
class ThirdPersonConfigTANK : public Config {
    ENGINE_COMPONENT(ThirdPersonConfigTANK)
public:
    void LoadDefault() override;
};

}  // namespace Game::Character::Config
