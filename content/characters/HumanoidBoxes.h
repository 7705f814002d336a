#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::render {
class Material;
}

namespace content::characters {

// The stand-in art of a character: the humanoid rig with a box drawn for every bone, sized and placed
// by the bone's BoneShape. Each box is a child of its bone ("<bone> Box"), so it follows every pose.
class HumanoidBoxes {
public:
    HumanoidBoxes() = delete;

    // Builds the rig under parent and returns its "metarig". Every box shares the material; without
    // one they share a plain lit grey.
    static engine::Ref<engine::Transform> Build(const engine::Ref<engine::Transform>& parent,
                                                std::shared_ptr<engine::render::Material> material = nullptr);
    // Gives every bone below root that has a BoneShape its box.
    static void AddBoxes(engine::Transform& root, const std::shared_ptr<engine::render::Material>& material);
};

}  // namespace content::characters
