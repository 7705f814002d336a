/*
 * Supplies one built-in preset, "Default", with a field of view and two switches, and hands it to
 * the base's Load, which makes it current.
 */
#include "game/camera/config/LookAtConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap LookAtConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["InterpolateTarget"] = Bool(true);
    preset["Orthographic"] = Bool(false);
    return preset;
}

void LookAtConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
