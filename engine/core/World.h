#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

// The engine's object world: the scenes, the life cycle of their objects, and deferred destruction.
// Engine-internal; game code works through GameObject, Component, Behaviour and SceneManager.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Asked for by every hierarchy and component cache many times a frame: kept inline.
    static World& Instance() {
        if (s_instance == nullptr) [[unlikely]] {
            ThrowNotRunning();
        }
        return *s_instance;
    }
    static bool Exists() { return s_instance != nullptr; }

    // Scenes.
    Scene& AddScene(std::string name, int buildIndex);
    void RemoveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return m_scenes; }
    // The loaded scenes and the scene of objects that survive loads: where objects are searched.
    std::vector<Scene*> searchableScenes() const;
    Scene* activeScene() const { return m_activeScene; }
    void SetActiveScene(Scene* scene) { m_activeScene = scene; }
    Scene& persistentScene();
    Scene& templateScene() { return *m_templateScene; }
    // Where GameObject::Create puts a new root: the scene being built, else the active scene.
    Scene& creationScene();
    void SetBuildTarget(Scene* scene) { m_buildTarget = scene; }
    Scene* buildTarget() const { return m_buildTarget; }
    // Objects of a live scene get their life-cycle calls: a loaded scene that is not being built.
    bool IsLive(const Scene& scene) const;

    // Hierarchy changes.
    std::vector<std::unique_ptr<GameObject>>& RootsOf(Scene& scene);
    void Reparent(GameObject& object, GameObject* newParent, Scene& newScene, int siblingIndex = -1);
    // Grows whenever an object moves to another parent or another place among its siblings, so
    // caches of hierarchy order know when to look again.
    uint64_t hierarchyVersion() const { return m_hierarchyVersion; }
    // A change that notes no parents: a cache that asks which parents changed looks again.
    void HierarchyReordered() { NoteReorder(false, nullptr, nullptr); }
    // Calls `visit(const Ref<GameObject>& parent)` for the parents (from and to) whose children changed
    // after `version`: a null id for a scene's roots; one since destroyed reads as null. False, without
    // visiting them all, when `visit` returns false, or when a change since then noted no parents or is
    // older than those kept.
    template <class F>
    bool VisitReorderedParentsSince(uint64_t version, F&& visit) const;
    // Grows whenever a component joins an object or leaves one, so caches of what an object holds
    // know when to look again.
    uint64_t componentsVersion() const { return m_componentsVersion; }
    // Grows whenever an object's layer changes, so what caches layers knows when to look again.
    uint64_t layersVersion() const { return m_layersVersion; }
    void LayerChanged() { ++m_layersVersion; }

    // Life cycle.
    void ComponentAdded(Component& component);
    void ActiveChanged(GameObject& object);
    void EnabledChanged(Behaviour& behaviour);
    // Awake and OnEnable for every active behaviour under these roots, in execution order.
    void AwakeRoots(const std::vector<GameObject*>& roots);

    // Destruction.
    void Destroy(Object& object, double atTime);
    void DestroyNow(Object& object);
    void FlushDestroyed(double now);
    void UnloadScene(Scene& scene);

    // Dispatch of the per-frame calls to behaviours that are enabled, started and implement them.
    enum class Pass { FixedUpdate, Update, LateUpdate, Gui };
    void RunStarts();
    void Dispatch(Pass pass);
    void ForEachEnabled(const std::function<void(Behaviour&)>& call);

    // Runs one life-cycle call, logging an exception with the object's path instead of letting it
    // reach the frame loop. The call may have destroyed the component (DestroyImmediate), so the log
    // reads it only while its id still resolves.
    template <class F>
    static void SafeCall(const Component& component, const char* what, F&& call) {
        SafeCall(component.id(), component.GetTypeName(), what, std::forward<F>(call));
    }
    template <class F>
    static void SafeCall(ObjectId id, std::string_view type, const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogException(id, type, what, e.what());
        } catch (...) {
            LogException(id, type, what, "unknown exception");
        }
    }
    static void LogException(ObjectId component, std::string_view type, const char* what,
                             const char* message);
    // "Type on 'path'" for a live component, "a destroyed Type" once it is gone.
    static std::string DescribeComponent(ObjectId component, std::string_view type);

private:
    struct Entry {
        Behaviour* behaviour;
        ObjectId id;
        // Kept for the log of an exception, which may come after the behaviour is gone.
        std::string_view type;
        // The behaviour's place in the execution order, readable after it is gone.
        int order;
        uint64_t serial;
    };
    // A behaviour disabled or destroyed since the last sweep, and where its entries stand.
    struct Leaving {
        ObjectId id;
        int order;
        uint64_t serial;
    };

    static constexpr size_t kPassCount = 4;

    [[noreturn]] static void ThrowNotRunning();
    static World* s_instance;

    static bool RunsBefore(const Entry& a, const Entry& b);
    static Entry EntryOf(Behaviour& behaviour);
    void SweepAll();
    void DropLeaving();
    static constexpr uint8_t SkipBit(size_t pass) { return static_cast<uint8_t>(1u << pass); }
    template <class Call>
    void Walk(size_t pass, const char* what, Call&& call);
    void CompactLists();
    void JoinPending();
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void AwakeAndEnable(Behaviour& behaviour);
    void EnableInEffect(Behaviour& behaviour);
    void DisableInEffect(Behaviour& behaviour);
    void RefreshActiveList();
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void EndRoutinesOf(Object& object);
    void EndBehaviour(Behaviour& behaviour);

    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistentScene;
    std::unique_ptr<Scene> m_templateScene;
    Scene* m_activeScene = nullptr;
    Scene* m_buildTarget = nullptr;
    int m_nextSceneHandle = 1;
    uint64_t m_hierarchyVersion = 0;
    // The parents of the latest changes of the hierarchy, by version modulo the size.
    struct Reorder {
        uint64_t version = 0;
        bool known = false;
        Ref<GameObject> from;
        Ref<GameObject> to;
    };
    std::array<Reorder, 16> m_reorders{};
    void NoteReorder(bool known, GameObject* from, GameObject* to);
    uint64_t m_componentsVersion = 0;
    uint64_t m_layersVersion = 0;

    // Every behaviour in effect, in execution order; each pass walks only its own list, the ones
    // that implement it (or have not been called on it yet), in the same order. The lists change
    // only between passes: what is enabled meanwhile waits in m_pendingActive.
    std::vector<Entry> m_active;
    std::array<std::vector<Entry>, kPassCount> m_passes;
    std::vector<Entry> m_pendingActive;
    std::vector<Entry> m_joining;
    bool m_activeNeedsCompaction = false;
    // Those disabled or destroyed since the last sweep: it drops just their entries, found by their
    // place in the order. Past kMostLeaving, or once a pass meets a behaviour gone without its being
    // named here, the sweep walks the whole lists instead.
    std::vector<Leaving> m_leaving;
    bool m_leavingUnknown = false;
    static constexpr size_t kMostLeaving = 64;
    // Skip bits of the passes whose lists hold enough behaviours found not to implement them to be
    // worth a sweep; until then a pass steps over them. Behaviours join in small numbers many times a
    // minute, and a sweep walks the whole list.
    uint8_t m_passesNeedCompaction = 0;
    static constexpr uint32_t kSkippersBeforeCompaction = 64;
    std::array<uint32_t, kPassCount> m_skippersListed{};
    // Passes being walked now: calls made from inside one (quitting, pausing) leave the lists as they are.
    int m_walking = 0;
    std::vector<Entry> m_startQueue;
    uint64_t m_nextSerial = 1;

    struct PendingDestroy {
        ObjectId id;
        double atTime;
    };
    std::vector<PendingDestroy> m_destroyQueue;
};

template <class F>
bool World::VisitReorderedParentsSince(uint64_t version, F&& visit) const {
    if (m_hierarchyVersion - version > m_reorders.size()) {
        return false;
    }
    for (uint64_t at = version + 1; at <= m_hierarchyVersion; ++at) {
        const Reorder& reorder = m_reorders[at % m_reorders.size()];
        if (reorder.version != at || !reorder.known) {
            return false;
        }
        if (!visit(reorder.from) || !visit(reorder.to)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
