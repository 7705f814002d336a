/*
 * Supplies one built-in preset, "Default", with view, rotation and movement values, and hands it
 * to the base's Load.
 */
#include "game/camera/config/DebugConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap DebugConfig::Preset() {
    ParamMap preset;
    // The value comes first, then its bounds: 60 within 20 to 100.
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["Orthographic"] = Bool(false);
    preset["RotationSpeedX"] = Range(8.0f, 0.0f, 10.0f);
    preset["RotationSpeedY"] = Range(5.0f, 0.0f, 10.0f);
    preset["MoveSpeed"] = Range(0.5f, 0.0f, 1.0f);
    return preset;
}

void DebugConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
