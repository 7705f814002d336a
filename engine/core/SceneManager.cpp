/*
 * Keeps the registered scene builders and a queue of load and unload requests. The load and unload
 * calls only add to that queue; ProcessPending, called once a frame, applies the requests in order
 * through LoadNow and UnloadNow, which change the World and raise the events. SetActiveScene is
 * different and acts at once. Scenes, requests and listeners share one static state, and a reset
 * replaces it whole, so scenes have to be registered again before they can load.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Registered {
    std::string name;
    SceneManager::Builder builder;
};

struct Request {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
    bool unload = false;
};

struct SceneState {
    std::vector<Registered> scenes;
    std::vector<Request> requests;
    Event<void(Scene&, LoadSceneMode)> loaded;
    Event<void(Scene&)> unloaded;
    Event<void(Scene&, Scene&)> activeChanged;
};

SceneState& State() {
    static SceneState state;
    return state;
}

void ResetScenes() { State() = SceneState{}; }
StaticResetRegistrar resetScenes{&ResetScenes};

const Registered* FindRegistered(std::string_view name) {
    const auto& scenes = State().scenes;
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const Registered& r) { return r.name == name; });
    return it == scenes.end() ? nullptr : &*it;
}

// The third scene registered gives 2. The argument must be the vector's own element, not a copy,
// because the index is its distance from the first one.
int BuildIndexOf(const Registered& registered) {
    return static_cast<int>(&registered - State().scenes.data());
}

// Each frame of an asynchronous load moves its progress by this much, up to 0.9.
constexpr float kAsyncProgressStep = 0.3f;

void UnloadNow(Scene& scene) {
    World& world = World::Instance();
    world.UnloadScene(scene);
    // Listeners get the scene by reference, so it leaves the world only after they have run.
    State().unloaded.InvokeLogged("scene-unloaded", scene);
    world.RemoveScene(scene);
}

void LoadNow(const std::string& name, LoadSceneMode mode) {
    // Checked before anything is unloaded, so an unknown name leaves the current scenes in place.
    const Registered* registered = FindRegistered(name);
    if (registered == nullptr) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    World& world = World::Instance();
    if (mode == LoadSceneMode::Single) {
        // The old scenes are gone, and their listeners told, before anything of the new one awakes.
        std::vector<Scene*> old;
        for (const auto& scene : world.loadedScenes()) {
            old.push_back(scene.get());
        }
        for (Scene* scene : old) {
            UnloadNow(*scene);
        }
    }
    Scene& scene = world.AddScene(name, BuildIndexOf(*registered));
    Scene* const previousTarget = world.buildTarget();
    world.SetBuildTarget(&scene);
    try {
        registered->builder(scene);
    } catch (const std::exception& e) {
        // Whatever the builder made before throwing stays, and the scene is still awoken and
        // announced as loaded.
        Log::Error("Scene '" + name + "' failed to build: " + e.what());
    }
    world.SetBuildTarget(previousTarget);
    // An additive scene becomes active only when no other is. This comes before AwakeRoots, so
    // code run there already finds the new scene active.
    if (mode == LoadSceneMode::Single || world.activeScene() == nullptr) {
        Scene* previous = world.activeScene();
        world.SetActiveScene(&scene);
        Time::MarkLevelLoaded();
        if (previous != nullptr && previous != &scene) {
            State().activeChanged.InvokeLogged("active-scene", *previous, scene);
        }
    }
    std::vector<GameObject*> roots;
    for (const auto& root : world.RootsOf(scene)) {
        roots.push_back(root.get());
    }
    world.AwakeRoots(roots);
    State().loaded.InvokeLogged("scene-loaded", scene, mode);
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    if (FindRegistered(name) != nullptr) {
        throw std::invalid_argument("Scene '" + name + "' is registered twice.");
    }
    State().scenes.push_back(Registered{std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return FindRegistered(name) != nullptr; }

std::vector<std::string> SceneManager::RegisteredSceneNames() {
    std::vector<std::string> names;
    for (const Registered& registered : State().scenes) {
        names.push_back(registered.name);
    }
    return names;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().scenes.size()); }

// Only queues. A name that is not registered is reported when ProcessPending applies the request,
// whereas the overload by index checks its number right away.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    State().requests.push_back(Request{std::string(name), mode, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& scenes = State().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such scene.");
        return;
    }
    LoadScene(scenes[static_cast<size_t>(buildIndex)].name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    // Caller and request share the operation, so the caller can follow its progress and hold the
    // load back through allowSceneActivation.
    State().requests.push_back(Request{std::string(name), mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    State().requests.push_back(Request{std::string(name), LoadSceneMode::Additive, operation, true});
    return operation;
}

// Gives the world's creationScene, since activeScene can be null and a reference cannot.
Scene& SceneManager::GetActiveScene() { return World::Instance().creationScene(); }

bool SceneManager::SetActiveScene(Scene& scene) {
    World& world = World::Instance();
    if (!scene.isLoaded()) {
        return false;
    }
    Scene* previous = world.activeScene();
    world.SetActiveScene(&scene);
    if (previous != nullptr && previous != &scene) {
        State().activeChanged.InvokeLogged("active-scene", *previous, scene);
    }
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : World::Instance().loadedScenes()) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(World::Instance().loadedScenes().size()); }

Scene& SceneManager::GetSceneAt(int index) {
    return *World::Instance().loadedScenes().at(static_cast<size_t>(index));
}

Event<void(Scene&, LoadSceneMode)>& SceneManager::sceneLoaded() { return State().loaded; }
Event<void(Scene&)>& SceneManager::sceneUnloaded() { return State().unloaded; }
Event<void(Scene&, Scene&)>& SceneManager::activeSceneChanged() { return State().activeChanged; }

void SceneManager::ProcessPending() {
    // Requests made while these are applied (a scene's Awake asking for another) wait for the next frame.
    std::vector<Request> requests = std::move(State().requests);
    State().requests.clear();
    std::vector<Request> waiting;
    for (Request& request : requests) {
        if (request.unload) {
            // With no loaded scene of that name nothing is unloaded, yet the operation completes,
            // so routines waiting on it go on. Of two scenes with the same name, only the first
            // goes.
            if (Scene* scene = GetSceneByName(request.name)) {
                UnloadNow(*scene);
            }
            request.operation->Complete();
            continue;
        }
        if (!request.operation) {
            LoadNow(request.name, request.mode);
            continue;
        }
        AsyncOperation& operation = *request.operation;
        // Progress that starts at 0 goes 0.3, 0.6, 0.9 over three calls, and the fourth loads the
        // scene. The small margin accepts a sum that rounding left just under 0.9.
        if (operation.progress() < 0.9f - 1e-4f) {
            operation.SetProgress(std::min(0.9f, operation.progress() + kAsyncProgressStep));
            waiting.push_back(std::move(request));
            continue;
        }
        // A held load stays at 0.9 and is asked again on the next call; the requests behind it are
        // not held up.
        if (!operation.allowSceneActivation) {
            waiting.push_back(std::move(request));
            continue;
        }
        LoadNow(request.name, request.mode);
        // Also reached when the name is unknown or the builder threw, so a routine waiting on the
        // load does not hang.
        operation.Complete();
    }
    auto& pending = State().requests;
    // Unfinished loads go in front of requests made during this call, which keeps the order of
    // asking.
    pending.insert(pending.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

}  // namespace engine
