#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Avatar.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// The humanoid skeleton that robots, humans and ragdolls share: "metarig" with the bones below it,
// standing upright at the origin, facing +Z, arms hanging. 1.8 m tall.
class HumanoidRig {
public:
    struct BoneDefinition {
        std::string name;
        // Empty for the bones directly under "metarig".
        std::string parent;
        Vector3 localPosition;
        Vector3 boxSize;
        Vector3 boxCenter;
        // Whether the bone stands for a humanoid role, and which.
        bool hasRole = false;
        HumanBodyBones role = HumanBodyBones::Hips;
    };

    static constexpr std::string_view kRootName = "metarig";

    // Parents before children.
    static const std::vector<BoneDefinition>& Bones();
    // Makes the tree (each bone with its BoneShape) under parent and returns "metarig".
    static Ref<Transform> Build(const Ref<Transform>& parent);
    // The role map of the rig's bones.
    static std::shared_ptr<Avatar> CreateAvatar();
    // "metarig/hips/spine/chest" for "chest"; empty for an unknown bone.
    static std::string PathOf(std::string_view bone);
};

}  // namespace engine::anim
