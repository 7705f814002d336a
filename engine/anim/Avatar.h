#pragma once

#include <array>
#include <string>

#include "engine/anim/HumanBodyBones.h"

namespace engine::anim {

// Maps humanoid roles to bone names of a rig. The names are found anywhere below the animator's
// object, so the map survives re-parenting the rig. A shared asset: animators may exchange it.
class Avatar {
public:
    explicit Avatar(std::string name = "Avatar") : name(std::move(name)) {}

    std::string name;

    void SetBone(HumanBodyBones role, std::string boneName);
    // Empty when the role is not mapped.
    const std::string& BoneName(HumanBodyBones role) const;
    // A humanoid avatar maps at least the hips and the head.
    bool isHuman() const;

private:
    std::array<std::string, static_cast<size_t>(HumanBodyBones::LastBone)> m_bones;
};

}  // namespace engine::anim
