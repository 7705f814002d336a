// Object's static operations: destruction, surviving scene loads, and Instantiate.
//
// Instantiate creates the copy's objects first with ids reserved in advance and an original-to-copy
// map of every object and component of the tree. It then copies each component with its copy
// constructor while that map is in force, so every Ref into the original's tree (in members,
// containers, nested records, base classes) points into the copy's tree, and other Refs stay.
// Subscriptions, routines and delayed calls are not copied. The copy is built detached and inactive,
// and only once complete is it placed and activated, so Awake and OnEnable see a whole tree.

#include <stdexcept>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// Hands World an absolute time on the game clock: at time 12 a delay of 3 gives 15. A negative
// delay counts as 0, and a null Ref is ignored.
void Object::Destroy(const Ref<Object>& object, float delay) {
    if (Object* target = object.Get()) {
        World::Instance().Destroy(*target, Time::timeAsDouble() + std::max(delay, 0.0f));
    }
}

void Object::DestroyImmediate(const Ref<Object>& object) {
    if (Object* target = object.Get()) {
        World::Instance().DestroyNow(*target);
    }
}

void Object::DontDestroyOnLoad(const Ref<Object>& object) {
    Object* target = object.Get();
    if (target == nullptr) {
        return;
    }
    // The argument may be an object or one of its components; for a component, the object that
    // carries it is what moves.
    GameObject* gameObject = dynamic_cast<GameObject*>(target);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(target)) {
            gameObject = &component->gameObject();
        }
    }
    if (gameObject == nullptr) {
        return;
    }
    if (gameObject->parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + gameObject->Path() + "' has a parent.");
        return;
    }
    World& world = World::Instance();
    Scene& persistent = world.persistentScene();
    // An object already in the persistent scene is left alone, so a repeated call changes nothing.
    if (&gameObject->scene() != &persistent) {
        world.Reparent(*gameObject, nullptr, persistent);
    }
}

// Makes one copy of one tree, with a fresh instance for each clone because the id map belongs to
// that copy alone. Run drives the steps: list the originals, reserve ids, build objects and
// components, then name, place and activate the copy. As a friend of GameObject it can use the
// private constructor and set fields directly.
class Instantiator {
public:
    // Where the copy goes. A null parent means a root of the world's creation scene. hasPose wins
    // over worldPositionStays; with a parent and neither flag, the copy keeps the original's local
    // pose under that parent.
    struct Placement {
        GameObject* parent = nullptr;
        bool hasPose = false;
        Vector3 position;
        Quaternion rotation;
        bool worldPositionStays = false;
    };

    static Ref<GameObject> Clone(GameObject& original, const Placement& placement) {
        Instantiator instantiator;
        return instantiator.Run(original, placement);
    }

private:
    // Answers Ref lookups from the id map. False means the target lies outside the copied tree,
    // and `copy` is left untouched. The map is held by reference, so the Instantiator must outlive
    // this object.
    class Remap final : public detail::CloneRemap {
    public:
        explicit Remap(const std::unordered_map<uint64_t, ObjectId>& map) : m_map(map) {}
        bool Lookup(ObjectId original, ObjectId& copy) const override {
            const auto it = m_map.find(original.Packed());
            if (it == m_map.end()) {
                return false;
            }
            copy = it->second;
            return true;
        }

    private:
        const std::unordered_map<uint64_t, ObjectId>& m_map;
    };

    // Puts the clone context back however copying ends.
    struct ContextGuard {
        explicit ContextGuard(const detail::CloneRemap* remap) { detail::CloneRemap::SetCurrent(remap); }
        ~ContextGuard() {
            detail::CloneRemap::SetCurrent(nullptr);
            // Also clears the pending id, so that an id set for a copy that was never constructed
            // is not left for an unrelated object.
            detail::SetNextObjectId(ObjectId{});
        }
    };

    ObjectId Reserve(const Object& original) {
        const ObjectId id = ObjectRegistry::Reserve();
        m_map.emplace(original.id().Packed(), id);
        m_reserved.push_back(id);
        return id;
    }

    Ref<GameObject> Run(GameObject& original, const Placement& placement) {
        std::vector<GameObject*> originals;
        // Parents are visited before their children, which CopyObject relies on to find a parent's
        // copy. Taking the list first also fixes what is copied before anything new exists, so a
        // parent inside the original's own tree cannot make the copy include itself.
        original.VisitHierarchy([&](GameObject& o) {
            originals.push_back(&o);
            return true;
        });
        // All ids are reserved before any component is copied, because a component may refer to an
        // object or component that comes later in the walk.
        for (GameObject* o : originals) {
            Reserve(*o);
            for (const auto& component : o->components()) {
                Reserve(*component);
            }
        }

        World& world = World::Instance();
        Scene& scene = placement.parent ? placement.parent->scene() : world.creationScene();
        std::unique_ptr<GameObject> root;
        std::unordered_map<const GameObject*, GameObject*> copies;
        try {
            const Remap remap(m_map);
            // Declared after `remap` and so destroyed before it: the current remap pointer is
            // cleared while its target still exists.
            const ContextGuard guard(&remap);
            for (GameObject* o : originals) {
                GameObject* copy = CopyObject(*o, scene, root, copies);
                CopyComponents(*o, *copy);
            }
        } catch (...) {
            // Unwinding has already run ContextGuard, so the half-built tree is destroyed with no
            // clone context in force. The caller then gets the original exception.
            root.reset();
            ReleaseUnused();
            throw;
        }
        ReleaseUnused();

        GameObject* copy = root.get();
        copy->SetName(original.name() + "(Clone)");
        Place(std::move(root), original, scene, placement);
        // Activation comes last, when name, parent and pose are final, so callbacks it triggers
        // see the finished object.
        world.ActiveChanged(*copy);
        return Ref<GameObject>(copy);
    }

    GameObject* CopyObject(GameObject& original, Scene& scene, std::unique_ptr<GameObject>& root,
                           std::unordered_map<const GameObject*, GameObject*>& copies) {
        const ObjectId objectId = m_map.at(original.id().Packed());
        const ObjectId transformId = m_map.at(original.transform().id().Packed());
        // The pending id goes to the object itself; its transform gets its own through the
        // constructor, so both match the map.
        detail::SetNextObjectId(objectId);
        std::unique_ptr<GameObject> copy(new GameObject(original.name(), &scene, transformId));
        copy->m_tag = original.m_tag;
        copy->m_layer = original.m_layer;
        copy->m_activeSelf = original.m_activeSelf;
        copy->m_isStatic = original.m_isStatic;
        // AttachComponent may wake a component on an active object. Keeping this false while
        // building defers that to ActiveChanged, while the copied m_activeSelf still records which
        // objects should become active.
        copy->m_activeInHierarchy = false;
        Transform& transform = copy->transform();
        transform.SetLocalPosition(original.transform().localPosition());
        transform.SetLocalRotation(original.transform().localRotation());
        transform.SetLocalScale(original.transform().localScale());
        GameObject* raw = copy.get();
        copies[&original] = raw;
        if (root == nullptr) {
            root = std::move(copy);
        } else {
            // Only objects below the root get here, so the parent was copied earlier in the walk.
            // Appending in walk order keeps the siblings in their original order.
            GameObject* parent = copies.at(original.parent());
            copy->LinkParent(parent);
            parent->m_children.push_back(std::move(copy));
        }
        return raw;
    }

    void CopyComponents(const GameObject& original, GameObject& copy) {
        const auto& components = original.components();
        // Slot 0 is the transform, which the constructor has already made and CopyObject has
        // filled in; cloning it too would give the copy a second one.
        for (size_t i = 1; i < components.size(); ++i) {
            detail::SetNextObjectId(m_map.at(components[i]->id().Packed()));
            std::unique_ptr<Component> component = components[i]->Clone();
            copy.AttachComponent(std::move(component));
        }
    }

    static void Place(std::unique_ptr<GameObject> root, const GameObject& original, Scene& scene,
                      const Placement& placement) {
        GameObject* copy = root.get();
        const Transform& from = original.transform();
        auto& siblings = placement.parent ? placement.parent->m_children : World::Instance().RootsOf(scene);
        // The parent link comes before the pose, since the setters below take world values that
        // depend on the parent.
        copy->LinkParent(placement.parent);
        siblings.push_back(std::move(root));
        Transform& transform = copy->transform();
        if (placement.hasPose) {
            transform.SetPosition(placement.position);
            transform.SetRotation(placement.rotation);
        } else if (placement.parent == nullptr || placement.worldPositionStays) {
            // The copied local values are relative to the original's parent, so a copy placed
            // elsewhere needs the world pose set again. An original at local (1,0,0) under an
            // unrotated, unscaled parent at (10,0,0) gives a root copy at (11,0,0). Scale stays
            // the copied local scale.
            transform.SetPosition(from.position());
            transform.SetRotation(from.rotation());
        }
    }

    void ReleaseUnused() {
        // Reserved ids the copy did not take (a copy that failed half-way) go back to the registry.
        for (const ObjectId id : m_reserved) {
            if (ObjectRegistry::Resolve(id) == nullptr) {
                ObjectRegistry::Release(id);
            }
        }
        m_reserved.clear();
    }

    std::unordered_map<uint64_t, ObjectId> m_map;
    std::vector<ObjectId> m_reserved;
};

namespace {
// Rejects a null original with an exception before any id is reserved, unlike the destruction
// calls above, which ignore null.
GameObject& Original(const Ref<GameObject>& original) {
    GameObject* object = original.Get();
    if (object == nullptr) {
        throw std::invalid_argument("The object to instantiate is null.");
    }
    return *object;
}
}  // namespace

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original) {
    return Instantiator::Clone(Original(original), {});
}

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                                    bool worldPositionStays) {
    Instantiator::Placement placement;
    // A null parent Ref is accepted and makes the copy a root object, which keeps the world pose
    // whatever worldPositionStays says.
    placement.parent = parent ? &parent->gameObject() : nullptr;
    placement.worldPositionStays = worldPositionStays;
    return Instantiator::Clone(Original(original), placement);
}

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original, const Vector3& position,
                                    const Quaternion& rotation) {
    Instantiator::Placement placement;
    placement.hasPose = true;
    placement.position = position;
    placement.rotation = rotation;
    return Instantiator::Clone(Original(original), placement);
}

Ref<GameObject> Object::Instantiate(const Ref<GameObject>& original, const Vector3& position,
                                    const Quaternion& rotation, const Ref<Transform>& parent) {
    Instantiator::Placement placement;
    placement.parent = parent ? &parent->gameObject() : nullptr;
    // The pose is in world space even when a parent is given.
    placement.hasPose = true;
    placement.position = position;
    placement.rotation = rotation;
    return Instantiator::Clone(Original(original), placement);
}

}  // namespace engine
