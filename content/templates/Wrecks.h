#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace Game::Vehicle {
class VehicleStatus;
}

namespace content {

// The templates of a car's damage:
// - "CarSmokeLow", "CarSmokeMedium", "CarSmokeCritical": the smoke of each stage, thicker and darker as the
//   health falls, the last with flames;
// - "CarWreck": the burnt-out car, a rigid body whose four wheels fly off to the sides and come back when the
//   wreck returns to its pool.
void RegisterWreckTemplates();

// A car's status smokes at "SmokePoint" over the engine, leaves a "CarWreck" and a "VehicleExplosion".
void SetUpCarDamage(Game::Vehicle::VehicleStatus& status, engine::GameObject& car);

inline constexpr std::string_view kCarSmokeLowTemplate = "CarSmokeLow";
inline constexpr std::string_view kCarSmokeMediumTemplate = "CarSmokeMedium";
inline constexpr std::string_view kCarSmokeCriticalTemplate = "CarSmokeCritical";
inline constexpr std::string_view kCarWreckTemplate = "CarWreck";

}  // namespace content
