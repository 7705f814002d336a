#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

// The built-in presets of the third-person camera.
class ThirdPersonConfig : public Config {
    ENGINE_COMPONENT(ThirdPersonConfig)
public:
    void LoadDefault() override;

    // The third-person table with its camera distances: one for most presets, one while sprinting and one
    // for a ragdoll; every parameter a new object.
    static std::vector<std::pair<std::string, ParamMap>> BuildPresets(float distance, float sprintDistance,
                                                                      float ragdollDistance);
};

}  // namespace Game::Character::Config
