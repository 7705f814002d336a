#pragma once

#include <string_view>

namespace content {

// The player's bodies, each a humanoid robot drawn as boxes on the rig's bones, with the player's step,
// its animation and weapon controllers, its surface sensor and its set-up record:
// - "PlayerRobot": the default body, the transformer robot (it cannot swim: deep water drowns it);
// - "PlayerHumanoid": a power-up body that is no transformer and swims;
// - "PlayerRobotBig", "PlayerRobotGiant", "PlayerRobotTank": the transformer's large forms, the same rig
//   under a uniformly scaled root (1.5, 2.5 and 2), with two, three and four times the health, each
//   followed by its own third-person camera mode; the player manager makes each one's ragdoll at its scale.
//   "PlayerRobotTank" turns into the "TransformerTank" with Action, and back from the tank's panel.
// Needs the ragdoll templates.
void RegisterPlayerTemplates();

inline constexpr std::string_view kPlayerRobotTemplate = "PlayerRobot";
inline constexpr std::string_view kPlayerHumanoidTemplate = "PlayerHumanoid";
inline constexpr std::string_view kPlayerRobotBigTemplate = "PlayerRobotBig";
inline constexpr std::string_view kPlayerRobotGiantTemplate = "PlayerRobotGiant";
inline constexpr std::string_view kPlayerRobotTankTemplate = "PlayerRobotTank";

}  // namespace content
