/*
 * Supplies a "Default" preset with a single built-in parameter, so names such as FOV are absent
 * unless the overlaid text brings them.
 */
#include "game/camera/config/EmptyConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap EmptyConfig::Preset() {
    ParamMap preset;
    preset["Orthographic"] = Bool(false);
    return preset;
}

void EmptyConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
