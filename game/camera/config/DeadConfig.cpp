/*
 * Supplies one built-in preset, "Default", and passes it to the base's Load, which overlays the
 * text and makes that preset current.
 */
#include "game/camera/config/DeadConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap DeadConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["Distance"] = Range(2.0f, 0.0f, 10.0f);
    // The range is signed, so negative speeds lie within it, unlike the other ranges here.
    preset["RotationSpeed"] = Range(0.5f, -10.0f, 10.0f);
    preset["Angle"] = Range(50.0f, 0.0f, 80.0f);
    preset["TargetOffset"] = Vector3(engine::Vector3(0.0f, 0.0f, 0.0f));
    preset["Collision"] = Bool(true);
    preset["Orthographic"] = Bool(false);
    return preset;
}

void DeadConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
