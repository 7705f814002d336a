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

    // A bone that a ragdoll gives a rigid body, a collider from its BoneShape and a joint to the body
    // of `connectedTo`. Twist is the joint's main bend, about `twistAxis` (in the bone's space, across
    // the bone, signed so that a positive angle turns the bone that way about it); swing is the freedom
    // about the two other axes. Degrees.
    struct RagdollPart {
        std::string bone;
        // Empty for the hips, the ragdoll's root body.
        std::string connectedTo;
        // Share of the whole body's mass.
        float massFraction = 0.0f;
        float lowTwist = 0.0f;
        float highTwist = 0.0f;
        float swing = 0.0f;
        Vector3 twistAxis = Vector3::right();
    };

    static constexpr std::string_view kRootName = "metarig";

    // Parents before children.
    static const std::vector<BoneDefinition>& Bones();
    // The bones a ragdoll of this rig is made of, parents before children; masses sum to 1.
    static const std::vector<RagdollPart>& RagdollParts();
    // Makes the tree (each bone with its BoneShape) under parent and returns "metarig".
    static Ref<Transform> Build(const Ref<Transform>& parent);
    // The role map of the rig's bones.
    static std::shared_ptr<Avatar> CreateAvatar();
    // "metarig/hips/spine/chest" for "chest"; empty for an unknown bone.
    static std::string PathOf(std::string_view bone);
};

}  // namespace engine::anim
