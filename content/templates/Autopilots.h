#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace content {

// The templates of the NPC driving of police and enemy transformer cars:
// - "Autopilot", "TransformerAutopilot": the pooled autopilots with their engine source, their navigation
//   agent (which only plans) and the five sensor boxes on the layer that rays pass;
// - "EnemyTransformerRobot": the hostile robot (of the side Transformer) that an enemy transformer car
//   turns into beside the player: a camp robot's build with a transformer of its own.
// - "PoliceDriver" (with "PoliceDriverModel" and "PoliceDriverNPC"): the police officer at a police car's
//   wheel, who gets out as a fighter with a gun (the civilian drivers' seat status, Drivers.h).
// Registering again leaves the registered templates as they are.
void RegisterAutopilotTemplates();

// What the car builders add: the siren of a police car (its source and clip, the two roof lights and the
// two minimap marks) and the car part of an enemy transformer car (its CarTransformer, naming the robot).
void AddPoliceSiren(engine::GameObject& car);
void AddEnemyTransformer(engine::GameObject& car);

inline constexpr std::string_view kAutopilotTemplate = "Autopilot";
inline constexpr std::string_view kTransformerAutopilotTemplate = "TransformerAutopilot";
inline constexpr std::string_view kEnemyTransformerRobotTemplate = "EnemyTransformerRobot";
inline constexpr std::string_view kPoliceDriverTemplate = "PoliceDriver";
inline constexpr std::string_view kPoliceDriverModelTemplate = "PoliceDriverModel";
inline constexpr std::string_view kPoliceDriverNpcTemplate = "PoliceDriverNPC";

}  // namespace content
