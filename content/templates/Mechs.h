#pragma once

#include <string_view>

namespace content {

// The walking mechs, on "BigDynamic", their model facing their local backward axis (-Z), the way they walk
// and shoot:
// - "MechBigfoot": two legs, a hull with two gun pods and a launcher rack; driven by a
//   "MechBigfootController" (the turn buttons, turn sounds, the camera's "BigFoot" preset); its origin on
//   the ground;
// - "MechSpider": four legs and a turret that turns toward the camera's view; driven by a
//   "MechSpiderController" (it clings to the slope, the camera's "MechSpider" preset); its origin
//   kSpiderOriginHeight above its feet, where its slope probe starts;
// - "MechBigfootInterior", "MechSpiderInterior": each model's pooled interior part (the driver's seat);
// - "MechGuns": the gun controller both carry, with "MechLasergun" (the pair of guns) and "MechLauncher"
//   (rockets that burst as explosions).
// Spawn the mechs from their pool. Registering again leaves the registered templates as they are.
void RegisterMechTemplates();

inline constexpr std::string_view kMechBigfootTemplate = "MechBigfoot";
inline constexpr std::string_view kMechSpiderTemplate = "MechSpider";
inline constexpr std::string_view kMechBigfootControllerTemplate = "MechBigfootController";
inline constexpr std::string_view kMechSpiderControllerTemplate = "MechSpiderController";
inline constexpr std::string_view kMechGunsTemplate = "MechGuns";
inline constexpr std::string_view kMechLasergunTemplate = "MechLasergun";
inline constexpr std::string_view kMechLauncherTemplate = "MechLauncher";

// Metres.
inline constexpr float kSpiderOriginHeight = 1.0f;
// Where the player steps out: this far to the mech's left.
inline constexpr float kMechExitDistance = 3.0f;

}  // namespace content
