/*
 * Stores a scene's identity and lists its root objects as non-owning handles.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int handle)
    : m_name(std::move(name)), m_buildIndex(buildIndex), m_handle(handle) {}

// Defined here because destroying m_roots needs the complete GameObject, which Scene.h only
// forward-declares.
Scene::~Scene() = default;

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) {
        roots.emplace_back(root.get());
    }
    return roots;
}

}  // namespace engine
