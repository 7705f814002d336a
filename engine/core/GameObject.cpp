/*
 * Builds, links and searches the tree of game objects. A scene owns its root objects and each
 * object owns its children and components, while parent, scene and transform links are plain
 * pointers. Create and AttachComponent set those links before handing the new item to its owner's
 * list. Searches start from the roots of the world's searchable scenes, and changes to activity,
 * layer or components are reported to World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// The transform is made here as the first component: m_components owns it and m_transform only
// borrows it. Its own m_transform points to itself, so it can be used like any other component.
GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), m_scene(scene) {
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    transform->m_transform = m_transform;
    transform->RegisterType();
    m_components.push_back(std::move(transform));
}

GameObject::GameObject(std::string name, Scene* scene, ObjectId transformId) : Object(std::move(name)), m_scene(scene) {
    // Must come after the Object base is built and right before the Transform is, so that the
    // given id goes to the transform and not to this object.
    detail::SetNextObjectId(transformId);
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    transform->m_transform = m_transform;
    transform->RegisterType();
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go first, then components in reverse order of creation, the transform last.
    m_children.clear();
    while (!m_components.empty()) {
        // Needs the component still alive, so it comes before the pop that destroys it.
        detail::ForgetTypeIndex(*m_components.back());
        m_components.pop_back();
    }
}

// Keeps the object's parent and its transform's parent in step; null makes both a root's. The
// owning lists and the active state are left to the caller.
void GameObject::LinkParent(GameObject* parent) {
    m_parent = parent;
    m_transform->m_parent = parent ? parent->m_transform : nullptr;
    // No parent's count of matrices made reaches it: the child's matrix is made anew.
    m_transform->m_madeUnder = ~uint64_t{0};
}

Ref<GameObject> GameObject::Create(std::string name) {
    World& world = World::Instance();
    Scene& scene = world.creationScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), &scene));
    // A root has no parent that could switch it off, so its own flag decides.
    object->m_activeInHierarchy = object->m_activeSelf;
    // Taken before the move below empties `object`; the heap object itself stays where it is.
    GameObject* raw = object.get();
    scene.m_roots.push_back(std::move(object));
    return Ref<GameObject>(raw);
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<Transform>& parent) {
    if (!parent) {
        return Create(std::move(name));
    }
    GameObject& parentObject = parent->gameObject();
    // A child joins its parent's scene, whichever scene new roots are currently created in.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), parentObject.m_scene));
    object->LinkParent(&parentObject);
    // Under an inactive parent the child starts inactive in the hierarchy even though its own flag
    // is set.
    object->m_activeInHierarchy = object->m_activeSelf && parentObject.m_activeInHierarchy;
    GameObject* raw = object.get();
    parentObject.m_children.push_back(std::move(object));
    return Ref<GameObject>(raw);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    // Changed before World is told, so that ActiveChanged sees the new flag.
    m_activeSelf = active;
    World::Instance().ActiveChanged(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("A layer is a number from 0 to 31, not " + std::to_string(layer) + ".");
    }
    if (m_layer != layer) {
        m_layer = layer;
        World::Instance().LayerChanged();
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The links are set before RegisterType and ComponentAdded, and World hears of the component
    // last, once it is owned and complete.
    raw->m_gameObject = this;
    raw->m_transform = m_transform;
    raw->RegisterType();
    m_components.push_back(std::move(component));
    World::Instance().ComponentAdded(*raw);
}

void GameObject::SendMessage(std::string_view operation) const {
    // The receivers are gathered as Refs before any call, since an operation may destroy a later
    // one; Get() is therefore tested each time.
    std::vector<Ref<Behaviour>> receivers = GetComponents<Behaviour>();
    bool received = false;
    for (const Ref<Behaviour>& receiver : receivers) {
        if (Behaviour* behaviour = receiver.Get(); behaviour && behaviour->HasOperation(operation)) {
            received = true;
            World::SafeCall(*behaviour, "a message", [&] { behaviour->CallOperation(operation); });
        }
    }
    if (!received) {
        Log::Error("SendMessage " + std::string(operation) + " to '" + Path() + "' has no receiver.");
    }
}

namespace {

GameObject* FindInRoots(std::string_view path) {
    const size_t slash = path.find('/');
    // "Level/Door/Handle" splits into the root "Level" and the rest "Door/Handle". Without a slash
    // the whole path is the root name and the rest is empty.
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : World::Instance().searchableScenes()) {
        for (const Ref<GameObject>& root : scene->GetRootGameObjects()) {
            if (root->name() != rootName) {
                continue;
            }
            if (rest.empty()) {
                return root.Get();
            }
            // Several roots may share a name, so one that lacks the rest of the path does not end
            // the search.
            if (Ref<Transform> found = root->transform().Find(rest)) {
                return &found->gameObject();
            }
        }
    }
    return nullptr;
}

// Shows `match` each object active in the hierarchy, scene by scene and parents before children,
// until it returns true.
template <class Match>
void VisitLoaded(const Match& match) {
    for (Scene* scene : World::Instance().searchableScenes()) {
        for (const Ref<GameObject>& root : scene->GetRootGameObjects()) {
            bool stop = false;
            root->VisitHierarchy([&](GameObject& object) {
                // Returning false only skips an object's children; siblings already waiting are
                // still visited, so `stop` must turn each of them away.
                if (stop || !object.activeInHierarchy()) {
                    return false;
                }
                stop = match(object);
                return !stop;
            });
            if (stop) {
                return;
            }
        }
    }
}

}  // namespace

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    // A leading slash is dropped, so "/Door" is looked up by name at any depth, just like "Door";
    // only a slash further in makes it a path.
    const std::string_view path = nameOrPath.starts_with('/') ? nameOrPath.substr(1) : nameOrPath;
    if (path.find('/') != std::string_view::npos) {
        GameObject* found = FindInRoots(path);
        // FindInRoots ignores activity, so the check is made here.
        return found && found->activeInHierarchy() ? Ref<GameObject>(found) : Ref<GameObject>();
    }
    Ref<GameObject> found;
    VisitLoaded([&](GameObject& object) {
        if (object.name() == path) {
            found = Ref<GameObject>(&object);
            return true;
        }
        return false;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    Ref<GameObject> found;
    VisitLoaded([&](GameObject& object) {
        if (object.CompareTag(tag)) {
            found = Ref<GameObject>(&object);
            return true;
        }
        return false;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> found;
    VisitLoaded([&](GameObject& object) {
        if (object.CompareTag(tag)) {
            found.emplace_back(&object);
        }
        // Never asks to stop, so the walk goes on and collects every match.
        return false;
    });
    return found;
}

namespace detail {
// Unlike VisitLoaded, this includes inactive roots.
std::vector<GameObject*> SearchableRoots() {
    std::vector<GameObject*> roots;
    for (Scene* scene : World::Instance().searchableScenes()) {
        for (const Ref<GameObject>& root : scene->GetRootGameObjects()) {
            roots.push_back(root.Get());
        }
    }
    return roots;
}
}  // namespace detail

std::string GameObject::Path() const {
    // Collected from this object up to its root, then read backwards so that the root's name comes
    // first.
    std::vector<const GameObject*> chain;
    for (const GameObject* object = this; object != nullptr; object = object->m_parent) {
        chain.push_back(object);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name();
    }
    return path;
}

// Walks depth first with its own stack rather than recursion; a false from the visitor skips that
// object's children. The stack holds plain pointers, so the visitor must not destroy objects still
// waiting on it.
void GameObject::VisitHierarchy(const std::function<bool(GameObject&)>& visitor) {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!visitor(*object)) {
            continue;
        }
        // Pushed last to first, so the first child is popped next: with children A and B, A and
        // its whole branch come before B. The children are read after the visit, so ones the
        // visitor has just added to this object are included.
        for (auto it = object->m_children.rbegin(); it != object->m_children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

}  // namespace engine
