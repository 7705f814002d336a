/*
 * Holds the humanoid skeleton as two tables, one of bones and one of ragdoll bodies, and derives
 * the rest from them. Build turns the bone table into a tree of objects, CreateAvatar into a role
 * map, and PathOf into a path from the root. The tables are made on first use and then shared
 * unchanged. Bones refer to their parents by name, and Build needs each parent listed before its
 * children.
 */
#include "engine/anim/HumanoidRig.h"

#include <unordered_map>

#include "engine/anim/BoneShape.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

using Role = HumanBodyBones;

std::vector<HumanoidRig::BoneDefinition> MakeBones() {
    std::vector<HumanoidRig::BoneDefinition> bones = {
        {"hips", "", {0.0f, 0.95f, 0.0f}, {0.32f, 0.16f, 0.2f}, {0.0f, 0.0f, 0.0f}, true, Role::Hips},
        {"spine", "hips", {0.0f, 0.1f, 0.0f}, {0.3f, 0.2f, 0.18f}, {0.0f, 0.1f, 0.0f}, true, Role::Spine},
        {"chest", "spine", {0.0f, 0.2f, 0.0f}, {0.36f, 0.26f, 0.2f}, {0.0f, 0.13f, 0.0f}, true, Role::Chest},
        {"neck", "chest", {0.0f, 0.26f, 0.0f}, {0.08f, 0.1f, 0.08f}, {0.0f, 0.05f, 0.0f}, true, Role::Neck},
        {"head", "neck", {0.0f, 0.1f, 0.0f}, {0.2f, 0.24f, 0.22f}, {0.0f, 0.12f, 0.02f}, true, Role::Head},
    };
    // The sides mirror each other across the body's plane; the character's left is -X.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0.0f ? ".L" : ".R";
        const bool left = side < 0.0f;
        // Only X offsets take the sign of the side. Limb boxes are centred half their length below
        // the joint, so the upper arm's box of 0.28 ends where the forearm begins.
        const std::vector<HumanoidRig::BoneDefinition> limb = {
            {"shoulder" + s,
             "chest",
             {side * 0.05f, 0.22f, 0.0f},
             {0.12f, 0.07f, 0.07f},
             {side * 0.06f, 0.0f, 0.0f},
             true,
             left ? Role::LeftShoulder : Role::RightShoulder},
            {"upper_arm" + s,
             "shoulder" + s,
             {side * 0.13f, 0.0f, 0.0f},
             {0.09f, 0.28f, 0.09f},
             {0.0f, -0.14f, 0.0f},
             true,
             left ? Role::LeftUpperArm : Role::RightUpperArm},
            {"forearm" + s,
             "upper_arm" + s,
             {0.0f, -0.28f, 0.0f},
             {0.08f, 0.26f, 0.08f},
             {0.0f, -0.13f, 0.0f},
             true,
             left ? Role::LeftLowerArm : Role::RightLowerArm},
            {"hand" + s,
             "forearm" + s,
             {0.0f, -0.26f, 0.0f},
             {0.06f, 0.16f, 0.09f},
             {0.0f, -0.08f, 0.0f},
             true,
             left ? Role::LeftHand : Role::RightHand},
            {"thigh" + s,
             "hips",
             {side * 0.1f, -0.05f, 0.0f},
             {0.14f, 0.42f, 0.14f},
             {0.0f, -0.21f, 0.0f},
             true,
             left ? Role::LeftUpperLeg : Role::RightUpperLeg},
            {"shin" + s,
             "thigh" + s,
             {0.0f, -0.42f, 0.0f},
             {0.11f, 0.42f, 0.11f},
             {0.0f, -0.21f, 0.0f},
             true,
             left ? Role::LeftLowerLeg : Role::RightLowerLeg},
            {"foot" + s,
             "shin" + s,
             {0.0f, -0.42f, 0.0f},
             {0.1f, 0.08f, 0.16f},
             {0.0f, -0.02f, 0.04f},
             true,
             left ? Role::LeftFoot : Role::RightFoot},
            {"toe" + s,
             "foot" + s,
             {0.0f, -0.04f, 0.12f},
             {0.1f, 0.04f, 0.08f},
             {0.0f, 0.0f, 0.04f},
             true,
             left ? Role::LeftToes : Role::RightToes},
        };
        bones.insert(bones.end(), limb.begin(), limb.end());
    }
    return bones;
}

}  // namespace

// The static local is initialised once, even with several threads calling, and lives until the
// program ends, so callers may hold references and views into it.
const std::vector<HumanoidRig::BoneDefinition>& HumanoidRig::Bones() {
    static const std::vector<BoneDefinition> bones = MakeBones();
    return bones;
}

const std::vector<HumanoidRig::RagdollPart>& HumanoidRig::RagdollParts() {
    // Positive angles about the right axis swing a hanging limb backwards: hips and knees bend the
    // other way round from shoulders and elbows.
    constexpr Vector3 right = Vector3::right();
    // The flipped axis lets the legs state forward bends as positive: a thigh's -20 to 70 about
    // left is -70 to 20 about right, that is 70 degrees forwards and 20 backwards.
    constexpr Vector3 left = Vector3::left();
    // Joints may skip bones that have no body of their own: the chest connects to the hips past
    // the spine, the head to the chest past the neck. The mass shares add up to 1, so raising one
    // means lowering another.
    static const std::vector<RagdollPart> parts = {
        {"hips", "", 0.2f, 0.0f, 0.0f, 0.0f, right},
        {"chest", "hips", 0.2f, -20.0f, 20.0f, 20.0f, right},
        {"head", "chest", 0.08f, -40.0f, 25.0f, 25.0f, right},
        {"upper_arm.L", "chest", 0.04f, -70.0f, 10.0f, 50.0f, right},
        {"upper_arm.R", "chest", 0.04f, -70.0f, 10.0f, 50.0f, right},
        {"forearm.L", "upper_arm.L", 0.03f, -90.0f, 0.0f, 0.0f, right},
        {"forearm.R", "upper_arm.R", 0.03f, -90.0f, 0.0f, 0.0f, right},
        {"thigh.L", "hips", 0.12f, -20.0f, 70.0f, 30.0f, left},
        {"thigh.R", "hips", 0.12f, -20.0f, 70.0f, 30.0f, left},
        {"shin.L", "thigh.L", 0.07f, -80.0f, 0.0f, 0.0f, left},
        {"shin.R", "thigh.R", 0.07f, -80.0f, 0.0f, 0.0f, left},
    };
    return parts;
}

Ref<Transform> HumanoidRig::Build(const Ref<Transform>& parent) {
    const Ref<GameObject> root = GameObject::Create(std::string(kRootName), parent);
    Ref<Transform> rootTransform(&root->transform());
    std::unordered_map<std::string, Ref<Transform>> built;
    for (const BoneDefinition& bone : Bones()) {
        // A parent listed after its child would make at() throw here.
        const Ref<Transform> boneParent = bone.parent.empty() ? rootTransform : built.at(bone.parent);
        const Ref<GameObject> object = GameObject::Create(bone.name, boneParent);
        object->transform().SetLocalPosition(bone.localPosition);
        object->AddComponent<BoneShape>(bone.boxSize, bone.boxCenter);
        built.emplace(bone.name, Ref<Transform>(&object->transform()));
    }
    return rootTransform;
}

std::shared_ptr<Avatar> HumanoidRig::CreateAvatar() {
    auto avatar = std::make_shared<Avatar>("Humanoid");
    for (const BoneDefinition& bone : Bones()) {
        if (bone.hasRole) {
            // The role of a bone without one still reads Hips, its default, so without the hasRole
            // test such a bone would be entered as the hips.
            avatar->SetBone(bone.role, bone.name);
        }
    }
    return avatar;
}

// Climbs from the bone to the top, putting each parent's name in front: "chest", "spine/chest",
// "hips/spine/chest", then the root's name. The root is not in the table, so asking for "metarig"
// itself gives an empty string.
std::string HumanoidRig::PathOf(std::string_view bone) {
    const std::vector<BoneDefinition>& bones = Bones();
    std::string path;
    std::string_view current = bone;
    while (!current.empty()) {
        const BoneDefinition* found = nullptr;
        for (const BoneDefinition& candidate : bones) {
            if (candidate.name == current) {
                found = &candidate;
                break;
            }
        }
        if (found == nullptr) {
            return {};
        }
        path = path.empty() ? found->name : found->name + "/" + path;
        // The view points into the static table, so it stays valid on the next turn of the loop.
        current = found->parent;
    }
    return std::string(kRootName) + "/" + path;
}

}  // namespace engine::anim
