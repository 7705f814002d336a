/*
 * Runs the life cycle of game objects and their behaviours across scenes: waking, enabling,
 * starting, per-pass calls and destruction. Enabling a behaviour puts it in a start queue and a
 * pending list; RunStarts empties the first, and Dispatch merges the second into sorted lists
 * before walking the one for its pass. Disabled and destroyed behaviours keep their entries until
 * a later refresh drops them, because callbacks may create, disable or destroy objects while a
 * list is in use. For the same reason an entry's id is resolved before its pointer is read.
 * Requests to destroy wait in a queue for FlushDestroyed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Behaviours of the objects under `root` in hierarchy order, as Refs: the calls made on them may
// create or destroy objects.
std::vector<Ref<Behaviour>> BehavioursUnder(GameObject& root, bool activeOnly) {
    std::vector<Ref<Behaviour>> found;
    root.VisitHierarchy([&](GameObject& object) {
        if (activeOnly && !object.activeInHierarchy()) {
            return false;
        }
        for (const auto& component : object.components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                found.emplace_back(behaviour);
            }
        }
        return true;
    });
    return found;
}

// Merges the sorted `joins` that `keep` accepts into the sorted `list`.
template <class Entry, class Keep, class Less>
void MergeSorted(std::vector<Entry>& list, const std::vector<Entry>& joins, Keep&& keep, Less&& less) {
    // Kept as an offset because push_back may reallocate and invalidate an iterator.
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    for (const Entry& entry : joins) {
        if (keep(entry)) {
            list.push_back(entry);
        }
    }
    // Both halves must already be sorted by `less`. Orders 0, 10 joined by 5 are first 0, 10, 5
    // and after the merge 0, 5, 10.
    std::inplace_merge(list.begin(), list.begin() + middle, list.end(), less);
}

}  // namespace

World* World::s_instance = nullptr;

// Only one World may exist at a time. The template scene stays outside m_scenes, so
// searchableScenes does not return it, and it is not marked loaded here as the scenes from
// AddScene are.
World::World() {
    assert(s_instance == nullptr);
    s_instance = this;
    m_templateScene.reset(new Scene("Templates", -1, m_nextSceneHandle++));
    m_activeScene = &AddScene("Untitled", -1);
}

// Scenes go from last to first, then the persistent one, then the templates. Each of the first two
// kinds is unloaded before its Scene is freed, so OnDestroy callbacks still find the scene, and
// s_instance stays set until they have all run.
World::~World() {
    while (!m_scenes.empty()) {
        UnloadScene(*m_scenes.back());
        m_scenes.pop_back();
    }
    if (m_persistentScene) {
        UnloadScene(*m_persistentScene);
        m_persistentScene.reset();
    }
    m_templateScene.reset();
    s_instance = nullptr;
}

void World::ThrowNotRunning() {
    throw std::logic_error("The engine is not running: create an engine::Engine first.");
}

// The returned reference survives later growth of m_scenes, since the vector holds pointers to the
// scenes and not the scenes themselves.
Scene& World::AddScene(std::string name, int buildIndex) {
    m_scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), buildIndex, m_nextSceneHandle++)));
    m_scenes.back()->m_loaded = true;
    return *m_scenes.back();
}

// Frees the scene, so `scene` must not be used afterwards. OnDestroy callbacks are not run from
// here; that is the work of UnloadScene. If the active scene goes, the first remaining one takes
// over, and with none left the pointer stays null until creationScene adds a scene.
void World::RemoveScene(Scene& scene) {
    if (m_activeScene == &scene) {
        m_activeScene = nullptr;
    }
    std::erase_if(m_scenes, [&](const auto& s) { return s.get() == &scene; });
    if (m_activeScene == nullptr && !m_scenes.empty()) {
        m_activeScene = m_scenes.front().get();
    }
}

std::vector<Scene*> World::searchableScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes) {
        if (scene->m_loaded) {
            scenes.push_back(scene.get());
        }
    }
    if (m_persistentScene) {
        scenes.push_back(m_persistentScene.get());
    }
    return scenes;
}

// Made on first use and kept apart from m_scenes, so RemoveScene does not touch it and it lasts
// until the world is destroyed.
Scene& World::persistentScene() {
    if (!m_persistentScene) {
        m_persistentScene.reset(new Scene("DontDestroyOnLoad", -1, m_nextSceneHandle++));
        m_persistentScene->m_loaded = true;
    }
    return *m_persistentScene;
}

// A scene under construction takes new objects ahead of the active scene. With neither, an empty
// scene is added, so the caller gets a valid scene in every case.
Scene& World::creationScene() {
    if (m_buildTarget != nullptr) {
        return *m_buildTarget;
    }
    if (m_activeScene == nullptr) {
        m_activeScene = &AddScene("Untitled", -1);
    }
    return *m_activeScene;
}

// A scene being built is not live even when it is marked loaded, so ComponentAdded, Activate and
// EnabledChanged hold back Awake and OnEnable in it.
bool World::IsLive(const Scene& scene) const { return scene.m_loaded && &scene != m_buildTarget; }

std::vector<std::unique_ptr<GameObject>>& World::RootsOf(Scene& scene) { return scene.m_roots; }

// m_reorders is a ring in which the newest change overwrites the oldest. Each slot stores its own
// version, which tells whether it still holds the change looked for: in a ring of 8, version 9
// would replace version 1 in slot 1. Refs are stored because either parent may be destroyed later.
void World::NoteReorder(bool known, GameObject* from, GameObject* to) {
    ++m_hierarchyVersion;
    m_reorders[m_hierarchyVersion % m_reorders.size()] = {m_hierarchyVersion, known, Ref<GameObject>(from),
                                                           Ref<GameObject>(to)};
}

// Moves the object's ownership from one child list to another. siblingIndex counts places after
// the object has been taken out: moving A in A, B, C to index 1 inserts it into B, C and gives B,
// A, C. A negative index or one past the end appends.
void World::Reparent(GameObject& object, GameObject* newParent, Scene& newScene, int siblingIndex) {
    GameObject* const oldParent = object.m_parent;
    // A child is owned by its parent's m_children and a root by its scene's m_roots. This choice
    // reads m_parent, so it comes before LinkParent.
    auto& from = object.m_parent ? object.m_parent->m_children : object.m_scene->m_roots;
    const auto it = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == &object; });
    assert(it != from.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    auto& to = newParent ? newParent->m_children : newScene.m_roots;
    const auto at = siblingIndex < 0 || siblingIndex > static_cast<int>(to.size()) ? to.end() : to.begin() + siblingIndex;
    to.insert(at, std::move(owned));
    object.LinkParent(newParent);
    NoteReorder(true, oldParent, newParent);
    if (object.m_scene != &newScene) {
        object.VisitHierarchy([&](GameObject& o) {
            o.m_scene = &newScene;
            return true;
        });
    }
    // Last, because it may run callbacks, which must find the parent, the scene and the owning
    // list in agreement.
    ActiveChanged(object);
}

// Serials rise in the order of adding and break ties between equal execution orders. In an
// inactive object, or a scene that is not live, the behaviour is only numbered here; Activate or
// AwakeRoots wakes it later.
void World::ComponentAdded(Component& component) {
    ++m_componentsVersion;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour == nullptr) {
        return;
    }
    behaviour->m_serial = m_nextSerial++;
    // typeid of the dereferenced pointer gives the actual derived class, so the order is looked up
    // for that class and not for Behaviour.
    behaviour->m_executionOrder = GetExecutionOrder(typeid(*behaviour));
    GameObject& object = behaviour->gameObject();
    if (!object.m_activeInHierarchy || !IsLive(*object.m_scene)) {
        return;
    }
    AwakeAndEnable(*behaviour);
}

// Awake runs at most once per behaviour: m_awake is set before the call, so a reactivation from
// inside Awake cannot run it again. A disabled behaviour in an active object is still woken, but
// its OnEnable waits until EnabledChanged sees it enabled.
void World::AwakeAndEnable(Behaviour& behaviour) {
    const Ref<Behaviour> ref(&behaviour);
    if (!behaviour.m_awake) {
        behaviour.m_awake = true;
        SafeCall(behaviour, "Awake", [&] { behaviour.Awake(); });
    }
    // Awake may have destroyed or deactivated it.
    if (ref && behaviour.m_enabled && !behaviour.m_enabledInEffect && behaviour.gameObject().m_activeInHierarchy) {
        EnableInEffect(behaviour);
    }
}

// Recomputes the effective state from the parent's state and the object's own switch. Switching on
// a child of an inactive parent leaves the result false, so nothing runs until the parent is
// activated.
void World::ActiveChanged(GameObject& object) {
    const bool parentActive = object.m_parent ? object.m_parent->m_activeInHierarchy : true;
    const bool active = parentActive && object.m_activeSelf;
    if (active == object.m_activeInHierarchy) {
        return;
    }
    if (active) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

// Flags are raised throughout the subtree before the first callback, so an Awake sees the other
// objects already active. Each behaviour is then checked again, since an earlier callback may have
// destroyed it or deactivated its object.
void World::Activate(GameObject& root) {
    root.VisitHierarchy([](GameObject& o) {
        if (!o.m_activeSelf) {
            return false;
        }
        o.m_activeInHierarchy = true;
        return true;
    });
    if (!IsLive(*root.m_scene)) {
        return;
    }
    for (const Ref<Behaviour>& ref : BehavioursUnder(root, true)) {
        Behaviour* behaviour = ref.Get();
        if (behaviour != nullptr && behaviour->gameObject().m_activeInHierarchy) {
            AwakeAndEnable(*behaviour);
        }
    }
}

void World::Deactivate(GameObject& root) {
    // Collected before the flags are lowered, because the active-only filter reads those same
    // flags and would find nothing afterwards.
    std::vector<Ref<Behaviour>> behaviours = BehavioursUnder(root, true);
    root.VisitHierarchy([](GameObject& o) {
        if (!o.m_activeInHierarchy) {
            return false;
        }
        o.m_activeInHierarchy = false;
        return true;
    });
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* behaviour = ref.Get();
        // An earlier OnDisable may have destroyed this behaviour or activated its object again; in
        // the second case its routines must go on.
        if (behaviour == nullptr || behaviour->gameObject().m_activeInHierarchy) {
            continue;
        }
        // Done outside the test below so that the routines of disabled behaviours end too;
        // DisableInEffect does not stop them.
        RoutineScheduler::Instance().StopAll(*behaviour);
        if (behaviour->m_enabledInEffect) {
            DisableInEffect(*behaviour);
        }
    }
}

// Brings m_enabledInEffect into line with m_enabled, so setting the same value twice calls
// nothing. Before Awake the change is only remembered: AwakeAndEnable reads m_enabled when the
// time comes.
void World::EnabledChanged(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    if (!behaviour.m_awake || !object.m_activeInHierarchy || !IsLive(*object.m_scene) || behaviour.m_destroyed) {
        return;
    }
    if (behaviour.m_enabled && !behaviour.m_enabledInEffect) {
        EnableInEffect(behaviour);
    } else if (!behaviour.m_enabled && behaviour.m_enabledInEffect) {
        DisableInEffect(behaviour);
    }
}

// The lists are updated before OnEnable, so a callback that disables its own behaviour finds it
// already recorded. m_listed stays true for a behaviour disabled and enabled again before a
// compaction, which keeps it from being listed twice.
void World::EnableInEffect(Behaviour& behaviour) {
    behaviour.m_enabledInEffect = true;
    if (!behaviour.m_listed) {
        behaviour.m_listed = true;
        m_pendingActive.push_back(EntryOf(behaviour));
    }
    // Enabling twice before the first Start queues two entries; RunStarts skips the second because
    // m_started is set by then.
    if (!behaviour.m_started) {
        m_startQueue.push_back(EntryOf(behaviour));
    }
    SafeCall(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
}

void World::DisableInEffect(Behaviour& behaviour) {
    behaviour.m_enabledInEffect = false;
    m_activeNeedsCompaction = true;
    // The key is stored without a pointer, since the behaviour may be destroyed before the
    // compaction. Beyond kMostLeaving names the record is incomplete, and m_leavingUnknown makes
    // CompactLists check every entry instead.
    if (behaviour.m_listed && !m_leavingUnknown) {
        if (m_leaving.size() < kMostLeaving) {
            m_leaving.push_back({behaviour.id(), behaviour.m_executionOrder, behaviour.m_serial});
        } else {
            m_leavingUnknown = true;
        }
    }
    SafeCall(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

// Sorts the behaviours of all the roots together, so execution order holds across them and not
// just within each. The stable sort keeps hierarchy order among equals. Its comparison reads the
// Refs unchecked, which works because no callback has run since they were collected.
void World::AwakeRoots(const std::vector<GameObject*>& roots) {
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* root : roots) {
        for (Ref<Behaviour>& ref : BehavioursUnder(*root, true)) {
            behaviours.push_back(std::move(ref));
        }
    }
    std::stable_sort(behaviours.begin(), behaviours.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return a->m_executionOrder < b->m_executionOrder;
    });
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* behaviour = ref.Get();
        if (behaviour != nullptr && behaviour->gameObject().m_activeInHierarchy) {
            AwakeAndEnable(*behaviour);
        }
    }
}

// A lower order runs first, then the lower serial: (0, 5) comes before (0, 9), and both come
// before (10, 1). Since serials are not reused, no two behaviours tie.
bool World::RunsBefore(const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
}

// Id, type name, order and serial are stored beside the pointer so that checks, sorting and error
// messages need not read a behaviour that may be gone.
World::Entry World::EntryOf(Behaviour& behaviour) {
    return Entry{&behaviour, behaviour.id(), behaviour.GetTypeName(), behaviour.m_executionOrder,
                 behaviour.m_serial};
}

// A Start may enable further behaviours, which land in the emptied m_startQueue; the outer loop
// starts those in the same call. Execution order therefore holds within one batch, not between
// batches.
void World::RunStarts() {
    while (!m_startQueue.empty()) {
        std::vector<Entry> queue = std::move(m_startQueue);
        m_startQueue.clear();
        // Entries of destroyed behaviours cannot be read, so they are dropped before sorting.
        std::erase_if(queue, [](const Entry& e) { return ObjectRegistry::Resolve(e.id) == nullptr; });
        std::stable_sort(queue.begin(), queue.end(), RunsBefore);
        for (const Entry& entry : queue) {
            // Resolved a second time because an earlier Start in this batch may have destroyed the
            // behaviour.
            if (ObjectRegistry::Resolve(entry.id) == nullptr) {
                continue;
            }
            Behaviour& behaviour = *entry.behaviour;
            // A behaviour disabled before its first frame starts when it is enabled again.
            if (behaviour.m_started || !behaviour.m_enabledInEffect) {
                continue;
            }
            // Set before the call, so a Start that disables and enables its own behaviour does not
            // queue it again.
            behaviour.m_started = true;
            SafeCall(behaviour, "Start", [&] { behaviour.Start(); });
        }
    }
}

// Does nothing when no change is waiting. Changes made during a pass stay in the pending and
// leaving records until the first refresh outside one.
void World::RefreshActiveList() {
    // A call made from inside a pass (quitting, pausing) must not move the entries being walked.
    if (m_walking > 0) {
        return;
    }
    // Joining merges by execution order, which reads every listed behaviour: the lists are
    // cleared of destroyed ones first.
    if (m_activeNeedsCompaction || m_passesNeedCompaction != 0 || !m_pendingActive.empty()) {
        CompactLists();
    }
    if (!m_pendingActive.empty()) {
        JoinPending();
    }
}

void World::CompactLists() {
    // Only a behaviour disabled or destroyed since the last compaction leaves an entry to drop in
    // every list, and each such change raises m_activeNeedsCompaction; newcomers alone drop nothing.
    const bool all = m_activeNeedsCompaction;
    // Three cases follow: with an incomplete leaving record every list is swept, a pass with many
    // skippers is swept alone, and otherwise only the named entries are looked up and dropped.
    const bool everyEntry = all && m_leavingUnknown;
    for (size_t pass = 0; pass < kPassCount; ++pass) {
        const uint8_t bit = SkipBit(pass);
        if (!everyEntry && !(m_passesNeedCompaction & bit)) {
            continue;
        }
        std::erase_if(m_passes[pass], [bit](const Entry& e) {
            return ObjectRegistry::Resolve(e.id) == nullptr || !e.behaviour->m_enabledInEffect ||
                   (e.behaviour->m_skip & bit);
        });
        m_skippersListed[pass] = 0;
    }
    if (all) {
        if (everyEntry) {
            SweepAll();
        } else {
            DropLeaving();
        }
    }
    // Cleared only now, because DropLeaving reads it to pass over the lists already swept.
    m_passesNeedCompaction = 0;
    m_leaving.clear();
    m_leavingUnknown = false;
    m_activeNeedsCompaction = false;
}

// Lowering m_listed lets EnableInEffect list the behaviour again later. A destroyed behaviour has
// no flag left to lower, so its entry is dropped on the id alone.
void World::SweepAll() {
    std::erase_if(m_active, [](const Entry& e) {
        if (ObjectRegistry::Resolve(e.id) == nullptr) {
            return true;
        }
        if (!e.behaviour->m_enabledInEffect) {
            e.behaviour->m_listed = false;
            return true;
        }
        return false;
    });
}

namespace {

// Where the entry of a behaviour stands in a list in execution order, or the list's end.
template <class Entry>
size_t PlaceIn(const std::vector<Entry>& list, ObjectId id, int order, uint64_t serial) {
    // A binary search on the order and serial that RunsBefore sorts by. The id check rejects a
    // neighbour found in place of a missing entry, as happens for a behaviour still pending or
    // left out of this pass by its skip bit.
    const auto it = std::lower_bound(list.begin(), list.end(), std::pair{order, serial},
                                     [](const Entry& e, const std::pair<int, uint64_t>& key) {
                                         return e.order != key.first ? e.order < key.first : e.serial < key.second;
                                     });
    return it != list.end() && it->id == id ? static_cast<size_t>(it - list.begin()) : list.size();
}

// Drops the entries at the given places (ascending, no repeats), moving the others down in runs.
template <class Entry>
void EraseAt(std::vector<Entry>& list, const std::vector<size_t>& places) {
    if (places.empty()) {
        return;
    }
    // For a, b, c, d, e with places 1 and 3, c moves to place 1, then e to place 2, and the tail
    // from place 3 is erased, leaving a, c, e. Each entry moves at most once, and the order is
    // kept.
    auto out = list.begin() + static_cast<std::ptrdiff_t>(places[0]);
    for (size_t k = 0; k < places.size(); ++k) {
        const auto from = list.begin() + static_cast<std::ptrdiff_t>(places[k] + 1);
        const auto to = k + 1 < places.size() ? list.begin() + static_cast<std::ptrdiff_t>(places[k + 1]) : list.end();
        out = std::move(from, to, out);
    }
    list.erase(out, list.end());
}

}  // namespace

// Drops the entries of those named leaving that are still gone (one enabled again keeps its place),
// as a sweep of every entry would: every other listed behaviour is live and in effect.
void World::DropLeaving() {
    // One buffer serves all the lists and is cleared for each, which saves allocations.
    std::vector<size_t> places;
    const auto dropFrom = [&](std::vector<Entry>& list, bool unlist) {
        places.clear();
        for (const Leaving& leaving : m_leaving) {
            const size_t at = PlaceIn(list, leaving.id, leaving.order, leaving.serial);
            if (at == list.size()) {
                continue;
            }
            Object* object = ObjectRegistry::Resolve(leaving.id);
            if (object != nullptr && list[at].behaviour->m_enabledInEffect) {
                continue;
            }
            // m_listed speaks for m_active and the pending list, not for the pass lists, so it is
            // lowered only when the entry leaves m_active.
            if (unlist && object != nullptr) {
                list[at].behaviour->m_listed = false;
            }
            places.push_back(at);
        }
        // EraseAt needs ascending places without repeats. m_leaving is in the order of disabling,
        // and a behaviour disabled, enabled and disabled again is named in it twice.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        EraseAt(list, places);
    };
    for (size_t pass = 0; pass < kPassCount; ++pass) {
        // A pass swept whole above holds none of them any more.
        if (!(m_passesNeedCompaction & SkipBit(pass))) {
            dropFrom(m_passes[pass], false);
        }
    }
    dropFrom(m_active, true);
}

// Moves pending behaviours into m_active and into each pass they do not skip. RefreshActiveList
// compacts first, because the merges rely on sorted lists and the skip test reads the behaviours.
void World::JoinPending() {
    m_joining.clear();
    for (const Entry& entry : m_pendingActive) {
        if (ObjectRegistry::Resolve(entry.id) == nullptr) {
            continue;
        }
        // Disabled again before it ever joined a list. Unless the flag is lowered, enabling it
        // later would not list it.
        if (!entry.behaviour->m_enabledInEffect) {
            entry.behaviour->m_listed = false;
            continue;
        }
        m_joining.push_back(entry);
    }
    m_pendingActive.clear();
    std::sort(m_joining.begin(), m_joining.end(), RunsBefore);
    // Each list stays in execution order by merging the sorted newcomers in, never by sorting it again.
    MergeSorted(m_active, m_joining, [](const Entry&) { return true; }, RunsBefore);
    for (size_t pass = 0; pass < kPassCount; ++pass) {
        const uint8_t bit = SkipBit(pass);
        MergeSorted(m_passes[pass], m_joining, [bit](const Entry& e) { return !(e.behaviour->m_skip & bit); },
                    RunsBefore);
    }
}

// The assertions tie each Pass value to the matching skip bit of Behaviour. Reordering either set
// alone would make a walk test the wrong bit, so it fails to compile instead.
void World::Dispatch(Pass pass) {
    static_assert(static_cast<size_t>(Pass::Gui) + 1 == kPassCount);
    static_assert(SkipBit(static_cast<size_t>(Pass::FixedUpdate)) == Behaviour::kSkipFixedUpdate);
    static_assert(SkipBit(static_cast<size_t>(Pass::Update)) == Behaviour::kSkipUpdate);
    static_assert(SkipBit(static_cast<size_t>(Pass::LateUpdate)) == Behaviour::kSkipLateUpdate);
    static_assert(SkipBit(static_cast<size_t>(Pass::Gui)) == Behaviour::kSkipGui);
    RefreshActiveList();
    const auto index = static_cast<size_t>(pass);
    switch (pass) {
        case Pass::FixedUpdate:
            Walk(index, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
            break;
        case Pass::Update:
            Walk(index, "Update", [](Behaviour& b) { b.Update(); });
            break;
        case Pass::LateUpdate:
            Walk(index, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
            break;
        case Pass::Gui:
            Walk(index, "OnGui", [](Behaviour& b) { b.OnGui(); });
            break;
    }
}

// Callbacks run while the list is iterated by reference. That holds because RefreshActiveList
// leaves the lists alone while m_walking is above zero.
template <class Call>
void World::Walk(size_t pass, const char* what, Call&& call) {
    const uint8_t bit = SkipBit(pass);
    // A count and not a flag, so a pass started inside another does not unlock the lists when it
    // ends. Leave lowers it even when an exception passes through.
    ++m_walking;
    struct Leave {
        int& walking;
        ~Leave() { --walking; }
    } leave{m_walking};
    for (const Entry& entry : m_passes[pass]) {
        // A behaviour destroyed or disabled earlier in the pass is not called; one enabled during
        // it is not in this list yet.
        if (ObjectRegistry::Resolve(entry.id) == nullptr) {
            // The leaving record may not name this behaviour, so the next compaction is told to
            // check every entry.
            m_activeNeedsCompaction = true;
            m_leavingUnknown = true;
            continue;
        }
        Behaviour& b = *entry.behaviour;
        // One found not to implement the pass waits here for the next sweep: its call does nothing.
        if (!b.m_enabledInEffect || !b.m_started || (b.m_skip & bit)) {
            continue;
        }
        // Read before the call, since the behaviour may no longer exist after it.
        const bool probed = (b.m_probed & bit) != 0;
        SafeCall(entry.id, entry.type, what, [&] { call(b); });
        // The first call tells whether the behaviour implements the pass; the call may have
        // destroyed it.
        if (!probed && ObjectRegistry::Resolve(entry.id) != nullptr) {
            b.m_probed |= bit;
            // Sweeping for each single skipper would go over the whole list every time, so they
            // gather until there are kSkippersBeforeCompaction of them. The sweep resets the
            // count.
            if ((b.m_skip & bit) && ++m_skippersListed[pass] >= kSkippersBeforeCompaction) {
                m_passesNeedCompaction |= bit;
            }
        }
    }
}

void World::ForEachEnabled(const std::function<void(Behaviour&)>& call) {
    RefreshActiveList();
    // A copy, because `call` may enable behaviours or start a pass, either of which can change
    // m_active.
    std::vector<Entry> snapshot = m_active;
    if (m_walking > 0) {
        // Inside a pass the list is not refreshed: behaviours enabled earlier in it are still
        // waiting, and those destroyed since are still listed.
        std::erase_if(snapshot, [](const Entry& e) { return ObjectRegistry::Resolve(e.id) == nullptr; });
        for (const Entry& entry : m_pendingActive) {
            if (ObjectRegistry::Resolve(entry.id) != nullptr) {
                snapshot.push_back(entry);
            }
        }
        std::sort(snapshot.begin(), snapshot.end(), RunsBefore);
    }
    // Entries may have been disabled or destroyed since the copy was made, by an earlier call for
    // instance, so both conditions are tested just before each call.
    for (const Entry& entry : snapshot) {
        if (ObjectRegistry::Resolve(entry.id) != nullptr && entry.behaviour->m_enabledInEffect) {
            call(*entry.behaviour);
        }
    }
}

void World::LogException(ObjectId component, std::string_view type, const char* what, const char* message) {
    Log::Error(std::string("Exception in ") + what + " of " + DescribeComponent(component, type) + ": " +
               message + "\n" + Log::Backtrace(2));
}

// Uses the type name stored with the entry when the id no longer resolves, so an exception from a
// behaviour that destroyed itself can still be reported.
std::string World::DescribeComponent(ObjectId component, std::string_view type) {
    if (const auto* live = dynamic_cast<const Component*>(ObjectRegistry::Resolve(component))) {
        return live->Describe();
    }
    return "a destroyed " + std::string(type);
}

// Only queues the request, so the object stays valid until FlushDestroyed reaches it. Asking twice
// does no harm: once the object is gone, the second id resolves to null.
void World::Destroy(Object& object, double atTime) {
    m_destroyQueue.push_back(PendingDestroy{object.id(), atTime});
    if (atTime <= Time::timeAsDouble()) {
        // The object is gone for its routines from now on: each ends after the step it is in.
        EndRoutinesOf(object);
    }
}

// For a game object this covers the whole hierarchy below it, inactive objects included.
// Components that are not behaviours are passed over.
void World::EndRoutinesOf(Object& object) {
    RoutineScheduler& routines = RoutineScheduler::Instance();
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        for (const Ref<Behaviour>& b : BehavioursUnder(*gameObject, false)) {
            routines.StopAll(*b);
        }
    } else if (auto* behaviour = dynamic_cast<Behaviour*>(&object)) {
        routines.StopAll(*behaviour);
    }
}

// With now = 5, a request for time 3 is carried out and one for time 8 goes back to the queue.
// Rounds repeat until one destroys nothing, so requests made meanwhile and already due are also
// met.
void World::FlushDestroyed(double now) {
    // Destroying can queue more destruction (OnDestroy destroying others): that runs in this flush too.
    for (bool more = true; more;) {
        more = false;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const PendingDestroy& pending : m_destroyQueue) {
            (pending.atTime <= now ? due : later).push_back(pending);
        }
        // Put back before any callback runs: new requests are then appended to the member while
        // the loop walks the separate `due` list.
        m_destroyQueue = std::move(later);
        for (const PendingDestroy& pending : due) {
            if (Object* object = ObjectRegistry::Resolve(pending.id)) {
                DestroyNow(*object);
                more = true;
            }
        }
    }
}

void World::DestroyNow(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    }
}

// OnDisable comes before OnDestroy, and a behaviour that was never woken gets neither.
void World::EndBehaviour(Behaviour& behaviour) {
    if (behaviour.m_enabledInEffect) {
        DisableInEffect(behaviour);
    }
    if (behaviour.m_awake) {
        SafeCall(behaviour, "OnDestroy", [&] { behaviour.OnDestroy(); });
    }
}

// Marks the whole subtree before running callbacks, so an OnDestroy that destroys an object in it
// returns at once instead of starting over. The objects are freed only after every behaviour has
// had its callbacks.
void World::DestroyGameObject(GameObject& object) {
    if (object.m_destroying) {
        return;
    }
    ++m_componentsVersion;
    const Ref<GameObject> ref(&object);
    std::vector<Ref<Behaviour>> behaviours = BehavioursUnder(object, false);
    object.VisitHierarchy([](GameObject& o) {
        o.m_destroying = true;
        return true;
    });
    // Routines end first, so none resumes into an object that is going away.
    for (const Ref<Behaviour>& b : behaviours) {
        // From here on EnabledChanged and DestroyComponent ignore the behaviour, so callbacks of
        // its neighbours can neither enable it nor end it twice.
        b->m_destroyed = true;
        RoutineScheduler::Instance().StopAll(*b);
    }
    for (const Ref<Behaviour>& b : behaviours) {
        if (Behaviour* behaviour = b.Get()) {
            EndBehaviour(*behaviour);
        }
    }
    // A callback may have freed the object already, for example along with its parent, and then
    // `object` must not be read.
    if (!ref) {
        return;
    }
    m_activeNeedsCompaction = true;
    // Looked up after the callbacks, because one of them may have moved the object to another
    // parent or scene.
    auto& owner = object.m_parent ? object.m_parent->m_children : object.m_scene->m_roots;
    const auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& o) { return o.get() == &object; });
    if (it != owner.end()) {
        // Held in a local so that the list no longer contains the object when its destructor runs
        // at the end of the block.
        std::unique_ptr<GameObject> dying = std::move(*it);
        owner.erase(it);
    }
}

// A transform is refused with an error. A behaviour is marked destroyed before its callbacks, so a
// nested call for it returns early, and the component is freed only after they finish.
void World::DestroyComponent(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("The transform of '" + component.gameObject().Path() +
                   "' cannot be destroyed; destroy its game object instead.");
        return;
    }
    const Ref<Component> ref(&component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        if (behaviour->m_destroyed) {
            return;
        }
        behaviour->m_destroyed = true;
        RoutineScheduler::Instance().StopAll(*behaviour);
        EndBehaviour(*behaviour);
        m_activeNeedsCompaction = true;
    }
    if (!ref) {
        return;
    }
    auto& components = component.gameObject().m_components;
    const auto it =
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        std::unique_ptr<Component> dying = std::move(*it);
        components.erase(it);
        ++m_componentsVersion;
        // Needs the component itself, so it comes before `dying` goes out of scope and frees it.
        detail::ForgetTypeIndex(*dying);
    }
}

// Walks Refs to the roots, because the OnDestroy callbacks of one root may destroy another. The
// Scene itself stays; its owner frees it afterwards.
void World::UnloadScene(Scene& scene) {
    for (const Ref<GameObject>& root : scene.GetRootGameObjects()) {
        if (GameObject* object = root.Get()) {
            DestroyGameObject(*object);
        }
    }
    // Frees whatever is still among the roots, such as an object created by an OnDestroy callback
    // during the loop.
    scene.m_roots.clear();
    scene.m_loaded = false;
}

}  // namespace engine
