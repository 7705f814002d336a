#pragma once

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

// The built-in presets of the role-play camera.
class RPGConfig : public Config {
    ENGINE_COMPONENT(RPGConfig)
public:
    void LoadDefault() override;

    // One preset of the built-in table, every parameter a new object.
    static ParamMap Preset();
};

}  // namespace Game::Character::Config
