#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// Scenes by name. A scene is registered with a builder that creates its objects; loads take effect
// at the end of the frame in which they are asked for.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registration order gives the build index.
    static void RegisterScene(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // The registered names in build-index order.
    static std::vector<std::string> RegisteredSceneNames();
    static int sceneCountInBuildSettings();

    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Progress rises over several frames to 0.9 while the scene is prepared, then to 1 with isDone once
    // it is loaded and (for a single load) active.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene& GetSceneAt(int index);

    static Event<void(Scene&, LoadSceneMode)>& sceneLoaded();
    static Event<void(Scene&)>& sceneUnloaded();
    static Event<void(Scene&, Scene&)>& activeSceneChanged();

    // The frame loop applies what was asked for this frame.
    static void ProcessPending();
};

}  // namespace engine
