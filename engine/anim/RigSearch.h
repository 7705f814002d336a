#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// Finds bones below an animator's object.
class RigSearch {
public:
    // The first descendant with this name, in hierarchy order; null when there is none.
    static Ref<Transform> FindDescendant(const Transform& root, std::string_view name);
    // A path of names from root ("metarig/hips"); a single name is also looked for at any depth.
    static Ref<Transform> FindBone(const Transform& root, std::string_view path);
    // The bone of the other side: "hand.L" <-> "hand.R"; the name itself when it has no side.
    static std::string MirroredName(std::string_view path);
};

}  // namespace engine::anim
