#pragma once

#include <string_view>

namespace content {

// The player's bodies, each a humanoid robot drawn as boxes on the rig's bones, with the player's step,
// its animation and weapon controllers, its surface sensor and its set-up record:
// - "PlayerRobot": the default body, the transformer robot (it cannot swim: deep water drowns it);
// - "PlayerHumanoid": a power-up body that is no transformer and swims;
// - "PlayerRobotBig", "PlayerRobotGiant", "PlayerRobotTank": the transformer's large forms, the same rig
//   under a uniformly scaled root with a ragdoll at that scale, sturdier by as much, each followed by its
//   own third-person camera mode.
// Needs the ragdoll templates.
void RegisterPlayerTemplates();

inline constexpr std::string_view kPlayerRobotTemplate = "PlayerRobot";
inline constexpr std::string_view kPlayerHumanoidTemplate = "PlayerHumanoid";
inline constexpr std::string_view kPlayerRobotBigTemplate = "PlayerRobotBig";
inline constexpr std::string_view kPlayerRobotGiantTemplate = "PlayerRobotGiant";
inline constexpr std::string_view kPlayerRobotTankTemplate = "PlayerRobotTank";

}  // namespace content
