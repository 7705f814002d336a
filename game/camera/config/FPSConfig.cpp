/*
 * Supplies two built-in presets, "Default" and "Crouch", which start with equal values and can be
 * told apart by the overlaid text.
 */
#include "game/camera/config/FPSConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap FPSConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["RotationSpeedX"] = Range(8.0f, 0.0f, 10.0f);
    preset["RotationSpeedY"] = Range(5.0f, 0.0f, 10.0f);
    preset["RotationYMax"] = Range(80.0f, 0.0f, 80.0f);
    preset["RotationYMin"] = Range(-80.0f, -80.0f, 0.0f);
    preset["TargetOffset"] = Vector3(engine::Vector3(0.0f, 0.0f, 0.0f));
    preset["Orthographic"] = Bool(false);
    preset["HideTarget"] = Bool(true);
    return preset;
}

void FPSConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    // Built afresh: a copied map would share its parameter pointers with "Default", and an edit in
    // place would change both.
    presets.emplace_back("Crouch", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
