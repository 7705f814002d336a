#pragma once

#include <string_view>

namespace content {

// The templates of humanoid ragdolls and of getting up:
// - "HumanoidRagdoll": the humanoid rig under "metarig" with a box drawn for every bone, an animator with
//   the humanoid avatar, and rigid bodies with joints on its ragdoll bones, on the "SmallDynamic" layer;
// - "RagdollBoneSource": the small marker put on every bone of a lying ragdoll that takes hits;
// - "RagdollWakeUp": the pooled wake-up object hung under a ragdoll's hips while it may get up: the
//   wake-up with the get-up controller, the ragdoll's status and its water sensor;
// - "Humanoid": a standing humanoid body on the "Character" layer with a surface sensor, that falls into
//   "HumanoidRagdoll" and gets up by "RagdollWakeUp".
void RegisterRagdollTemplates();

inline constexpr std::string_view kHumanoidRagdollTemplate = "HumanoidRagdoll";
inline constexpr std::string_view kRagdollBoneSourceTemplate = "RagdollBoneSource";
inline constexpr std::string_view kRagdollWakeUpTemplate = "RagdollWakeUp";
inline constexpr std::string_view kHumanoidTemplate = "Humanoid";

}  // namespace content
