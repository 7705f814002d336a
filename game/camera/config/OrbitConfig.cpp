/*
 * Supplies one built-in preset, "Default", with speeds, angle limits, drag limits and switches for
 * pan, zoom and rotation, and hands it to the base's Load.
 */
#include "game/camera/config/OrbitConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap OrbitConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["ZoomSpeed"] = Range(2.0f, 0.0f, 10.0f);
    preset["RotationSpeedX"] = Range(8.0f, 0.0f, 10.0f);
    preset["RotationSpeedY"] = Range(5.0f, 0.0f, 10.0f);
    preset["PanSpeed"] = Range(1.0f, 0.0f, 10.0f);
    // The value sits on its upper bound, and RotationYMin on its lower one, so within these ranges
    // the limits can only be narrowed.
    preset["RotationYMax"] = Range(90.0f, 0.0f, 90.0f);
    preset["RotationYMin"] = Range(-90.0f, -90.0f, 0.0f);
    preset["DragLimits"] = Bool(false);
    // The vector holds a pair of limits for one axis, -10 and 10, not a point.
    preset["DragLimitX"] = Vector2(engine::Vector2(-10.0f, 10.0f));
    preset["DragLimitY"] = Vector2(engine::Vector2(-10.0f, 10.0f));
    preset["DragLimitZ"] = Vector2(engine::Vector2(-10.0f, 10.0f));
    preset["DisablePan"] = Bool(false);
    preset["DisableZoom"] = Bool(false);
    preset["DisableRotation"] = Bool(false);
    preset["TargetInterpolation"] = Range(0.5f, 0.0f, 1.0f);
    preset["Orthographic"] = Bool(false);
    return preset;
}

void OrbitConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
