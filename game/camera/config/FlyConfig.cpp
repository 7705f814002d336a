/*
 * Supplies the built-in presets "Default" and "Glide" from one table and hands them to the base's
 * Load. Both start equal, so a difference between them comes from the overlaid text or a later
 * setter.
 */
#include "game/camera/config/FlyConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap FlyConfig::Preset() {
    ParamMap preset;
    preset["FOV"] = Range(60.0f, 20.0f, 100.0f);
    preset["Distance"] = Range(2.0f, 0.0f, 10.0f);
    preset["RotationSpeedX"] = Range(8.0f, 0.0f, 10.0f);
    preset["RotationSpeedY"] = Range(5.0f, 0.0f, 10.0f);
    preset["RotationYMax"] = Range(80.0f, 0.0f, 80.0f);
    preset["RotationYMin"] = Range(-80.0f, -80.0f, 0.0f);
    preset["TargetOffset"] = Vector3(engine::Vector3(0.0f, 0.0f, 0.0f));
    preset["FollowCoef"] = Range(1.0f, 0.0f, 10.0f);
    preset["Spring"] = Range(0.0f, 0.0f, 1.0f);
    preset["AutoYRotation"] = Range(0.0f, 0.0f, 1.0f);
    preset["DeadZone"] = Vector2(engine::Vector2(0.0f, 0.0f));
    preset["WhenRotateSpeed"] = Range(20.0f, 0.0f, 300.0f);
    // Zero lies outside this range, as it does for the three AutoTurn values below.
    preset["SpeedRollback"] = Range(0.03f, 0.001f, 1.0f);
    preset["AutoResetTimeout"] = Range(1.0f, 0.0f, 360.0f);
    // The values 5 and 180 keep this pair in order; their ranges overlap from 1 to 720, so the
    // bounds alone do not.
    preset["AutoTurnMinSpeed"] = Range(5.0f, 0.1f, 720.0f);
    preset["AutoTurnMaxSpeed"] = Range(180.0f, 1.0f, 720.0f);
    preset["AutoTurnAcceleration"] = Range(1.1f, 1.0f, 10.0f);
    preset["AutoReset"] = Bool(true);
    preset["Orthographic"] = Bool(false);
    return preset;
}

void FlyConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    presets.emplace_back("Glide", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
