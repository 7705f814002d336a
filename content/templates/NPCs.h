#pragma once

#include <string_view>

namespace content {

// The templates of the test ground's NPCs:
// - "NpcQuietController", "NpcSmartController": the controllers an NPC runs while calm (a plain one that
//   does nothing each frame) and once alarmed (the fighting controller of SmartNPCs.h);
// - "GangNPC", "MafiaNPC": a standing humanoid NPC of the side with a bat to fight with, its boxes in the
//   side's colour, on the
//   "Character" layer, that is knocked down into its own ragdoll and gets up by "RagdollWakeUp";
// - "GangNPCRagdoll", "MafiaNPCRagdoll": those ragdolls, coloured like their NPC.
// Registering again leaves the registered templates as they are.
void RegisterNpcTemplates();

inline constexpr std::string_view kNpcQuietControllerTemplate = "NpcQuietController";
inline constexpr std::string_view kNpcSmartControllerTemplate = "NpcSmartController";
inline constexpr std::string_view kGangNpcTemplate = "GangNPC";
inline constexpr std::string_view kMafiaNpcTemplate = "MafiaNPC";

}  // namespace content
