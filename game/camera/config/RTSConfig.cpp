/*
 * Builds a single preset named Default and hands it to Load. Preset fills a map of parameters by
 * name, and LoadDefault wraps it in the list of name and map pairs that Load takes. A Range is
 * written as the value first, then its lower and upper bound.
 */
#include "game/camera/config/RTSConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap RTSConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    // The starting distance of 10 lies between DistanceMin 2 and DistanceMax 50. All three have
    // the same bounds, 0 to 100, so the bounds alone do not keep them in order: change the three
    // together.
    preset["Distance"] = Range(10.0f, 0.0f, 100.0f);
    preset["DistanceMin"] = Range(2.0f, 0.0f, 100.0f);
    preset["DistanceMax"] = Range(50.0f, 0.0f, 100.0f);
    preset["ZoomSpeed"] = Range(0.5f, 0.0f, 10.0f);
    preset["EnableZoom"] = Bool(true);
    preset["EnableRotation"] = Bool(true);
    preset["DefaultAngleX"] = Range(45.0f, -180.0f, 180.0f);
    preset["RotationSpeed"] = Range(8.0f, 0.0f, 10.0f);
    preset["GroundOffset"] = Range(0.0f, -100.0f, 100.0f);
    preset["AngleY"] = Range(50.0f, 0.0f, 85.0f);
    preset["AngleZoomMin"] = Range(50.0f, 0.0f, 85.0f);
    preset["FollowTargetY"] = Bool(true);
    preset["DraggingMove"] = Bool(true);
    preset["ScreenBorderMove"] = Bool(true);
    preset["ScreenBorderOffset"] = Range(10.0f, 1.0f, 500.0f);
    preset["ScreenBorderSpeed"] = Range(1.0f, 0.0f, 10.0f);
    preset["KeyMove"] = Bool(true);
    preset["MoveSpeed"] = Range(1.0f, 0.0f, 10.0f);
    preset["MapCenter"] = Vector2(engine::Vector2(0.0f, 0.0f));
    preset["MapSize"] = Vector2(engine::Vector2(100.0f, 100.0f));
    preset["SoftBorder"] = Range(5.0f, 0.0f, 20.0f);
    preset["DisableHorizontal"] = Bool(false);
    preset["DisableVertical"] = Bool(false);
    preset["DragMomentum"] = Range(1.0f, 0.0f, 3.0f);
    preset["Orthographic"] = Bool(false);
    preset["OrthoMin"] = Range(1.0f, 0.0f, 100.0f);
    preset["OrthoMax"] = Range(50.0f, 0.0f, 100.0f);
    return preset;
}

void RTSConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
