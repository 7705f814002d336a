#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: it owns its root objects, and through them every object in it.
class Scene {
public:
    const std::string& name() const { return m_name; }
    // The scene's index in the order scenes were registered; -1 for the engine's own scenes.
    int buildIndex() const { return m_buildIndex; }
    bool isLoaded() const { return m_loaded; }
    int handle() const { return m_handle; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    Scene(std::string name, int buildIndex, int handle);

    std::string m_name;
    int m_buildIndex = -1;
    int m_handle = 0;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
