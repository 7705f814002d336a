/*
 * Looks bones up by name or path and swaps the side in bone names. FindBone tries the path from
 * the root first and falls back on the depth-first walk of FindDescendant only for a name without
 * a slash, so a path that does not match exactly gives null.
 */
#include "engine/anim/RigSearch.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {

Ref<Transform> RigSearch::FindDescendant(const Transform& root, std::string_view name) {
    // Iterative pre-order walk: rigs may be deep, the stack must not be.
    std::vector<const GameObject*> stack;
    // Children go on the stack last to first, so the first child is popped and searched before its
    // siblings. The root's own name is not tested.
    for (auto it = root.gameObject().children().rbegin(); it != root.gameObject().children().rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (object->name() == name) {
            return Ref<Transform>(&object->transform());
        }
        for (auto it = object->children().rbegin(); it != object->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return Ref<Transform>();
}

Ref<Transform> RigSearch::FindBone(const Transform& root, std::string_view path) {
    if (path.empty()) {
        return Ref<Transform>(const_cast<Transform*>(&root));
    }
    if (Ref<Transform> found = root.Find(path)) {
        return found;
    }
    if (path.find('/') == std::string_view::npos) {
        return FindDescendant(root, path);
    }
    return Ref<Transform>();
}

std::string RigSearch::MirroredName(std::string_view path) {
    std::string mirrored(path);
    // Every path element may carry a side; swap them all so that a mirrored path stays valid.
    for (size_t i = 0; i + 1 < mirrored.size(); ++i) {
        // A side counts only at the end of an element: "arm.L/hand.L" becomes "arm.R/hand.R",
        // while "arm.Lower" stays as it is.
        const bool endsElement = i + 2 == mirrored.size() || mirrored[i + 2] == '/';
        if (mirrored[i] == '.' && endsElement) {
            if (mirrored[i + 1] == 'L') {
                mirrored[i + 1] = 'R';
            } else if (mirrored[i + 1] == 'R') {
                mirrored[i + 1] = 'L';
            }
        }
    }
    return mirrored;
}

}  // namespace engine::anim
