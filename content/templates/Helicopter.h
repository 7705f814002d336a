#pragma once

#include <string_view>

namespace content {

// The helicopter's templates, all on "BigDynamic", the helicopter facing +Z with its skids' bottom at its
// origin:
// - "HelicopterController": the pooled flight controller (ground probe on the terrain and static layers, the
//   vehicle camera in its "Helicopter" preset);
// - "HelicopterInterior": the pooled interior part (the seat pose and the sliding cabin door);
// - "HelicopterMinigun", "HelicopterRocketLauncher": the mounted guns, a machine gun and a launcher of
//   "Rocket"s, both reloading from stocks of their own;
// - "HelicopterGuns": the pooled gun set that mounts them under the nose and on the two pylons;
// - "Helicopter": the cabin's status, the source box, the water sensor, the skids, the main and tail rotors
//   with the rotor's synthesised sound, the tail's extra navigation obstacle, the entry points and the
//   jump-out point. Spawn it from its pool: a helicopter placed in a scene is never initialised.
// Registering again leaves the registered templates as they are.
void RegisterHelicopterTemplates();

inline constexpr std::string_view kHelicopterControllerTemplate = "HelicopterController";
inline constexpr std::string_view kHelicopterInteriorTemplate = "HelicopterInterior";
inline constexpr std::string_view kHelicopterMinigunTemplate = "HelicopterMinigun";
inline constexpr std::string_view kHelicopterRocketLauncherTemplate = "HelicopterRocketLauncher";
inline constexpr std::string_view kHelicopterGunsTemplate = "HelicopterGuns";
inline constexpr std::string_view kHelicopterTemplate = "Helicopter";

// Metres, in the helicopter's frame: the door the pilot walks to, on its left (-X).
inline constexpr float kHelicopterDoorX = -1.7f;

}  // namespace content
