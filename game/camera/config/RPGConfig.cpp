/*
 * Supplies the built-in presets "Default" and "Interior" from one table of distance, zoom and
 * angle values and hands them to the base's Load.
 */
#include "game/camera/config/RPGConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap RPGConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    // Starts between DistanceMin and DistanceMax, 2 and 50. All three share the range 0 to 100, so
    // the order rests on the values, not on the bounds.
    preset["Distance"] = Range(10.0f, 0.0f, 100.0f);
    preset["DistanceMin"] = Range(2.0f, 0.0f, 100.0f);
    preset["DistanceMax"] = Range(50.0f, 0.0f, 100.0f);
    preset["ZoomSpeed"] = Range(0.5f, 0.0f, 10.0f);
    preset["EnableZoom"] = Bool(true);
    preset["DefaultAngleX"] = Range(45.0f, -180.0f, 180.0f);
    preset["EnableRotation"] = Bool(true);
    preset["RotationSpeed"] = Range(8.0f, 0.0f, 10.0f);
    preset["AngleY"] = Range(50.0f, 0.0f, 85.0f);
    // Equal to AngleY, so the two angles start with no difference between them.
    preset["AngleZoomMin"] = Range(50.0f, 0.0f, 85.0f);
    preset["TargetOffset"] = Vector3(engine::Vector3(0.0f, 0.0f, 0.0f));
    preset["Spring"] = Range(0.0f, 0.0f, 1.0f);
    preset["DeadZone"] = Vector2(engine::Vector2(0.0f, 0.0f));
    preset["Orthographic"] = Bool(false);
    preset["OrthoMin"] = Range(1.0f, 0.0f, 100.0f);
    preset["OrthoMax"] = Range(50.0f, 0.0f, 100.0f);
    return preset;
}

void RPGConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    // A second call gives this preset its own parameter objects, so setting a value in place here
    // leaves "Default" as it was.
    presets.emplace_back("Interior", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
