#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

// An object in a scene: a name, a tag, a layer, an active flag, a transform, components and
// ordered children. It owns its components and its children.
class GameObject final : public Object {
public:
    // A new active root object in the scene being built, or else in the active scene.
    static Ref<GameObject> Create(std::string name = "GameObject");
    // A new active object under `parent` (in its scene).
    static Ref<GameObject> Create(std::string name, const Ref<Transform>& parent);
    ~GameObject() override;

    Transform& transform() const { return *m_transform; }
    Scene& scene() const { return *m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);
    // Static objects are what the navigation mesh is built from.
    bool isStatic() const { return m_isStatic; }
    void SetStatic(bool isStatic) { m_isStatic = isStatic; }

    // Adds a component; on an active object in a running scene it is awake and enabled on return.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

    // Calls `visit(T&)` for each component of type T on this object, in order, without gathering
    // them first; `visit` returns false to stop.
    template <class T, class F>
    void VisitComponents(F&& visit) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    GameObject* parent() const { return m_parent; }

    void SendMessage(std::string_view operation) const;

    // The first active object with this name, or at this path ("UI/Canvas/Game"), in the loaded scenes.
    static Ref<GameObject> Find(std::string_view nameOrPath);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    // "Root/Child/Object", for messages and lookups.
    std::string Path() const;

    // Visits this object and its descendants in hierarchy order; return false to skip an object's subtree.
    void VisitHierarchy(const std::function<bool(GameObject&)>& visitor);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class Instantiator;

    GameObject(std::string name, Scene* scene);
    // A copy's object, whose transform takes an id reserved for it.
    GameObject(std::string name, Scene* scene, ObjectId transformId);
    void AttachComponent(std::unique_ptr<Component> component);
    // Every change of parent goes through here, so the transform's own link to its parent's stays true.
    void LinkParent(GameObject* parent);
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive, bool firstOnly) const;

    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_isStatic = false;
    bool m_destroying = false;
};

namespace detail {
// The component as a T (a class or an interface), or null.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        return TypeCastTable<T>::Cast(component);
    }
}
}  // namespace detail

template <class T, class... Args>
Ref<T> GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return Ref<T>(raw);
}

template <class T, class F>
void GameObject::VisitComponents(F&& visit) const {
    for (const auto& component : m_components) {
        if (T* cast = detail::ComponentAs<T>(component.get())) {
            if (!visit(*cast)) {
                return;
            }
        }
    }
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    for (const auto& component : m_components) {
        if (T* cast = detail::ComponentAs<T>(component.get())) {
            return Ref<T>(cast);
        }
    }
    return Ref<T>();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& component : m_components) {
        if (T* cast = detail::ComponentAs<T>(component.get())) {
            found.emplace_back(cast);
        }
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive, bool firstOnly) const {
    // Iterative pre-order walk, so deep hierarchies cannot overflow the stack.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!includeInactive && !object->m_activeInHierarchy) {
            continue;
        }
        for (const auto& component : object->m_components) {
            if (T* cast = detail::ComponentAs<T>(component.get())) {
                found.emplace_back(cast);
                if (firstOnly) {
                    return;
                }
            }
        }
        for (auto it = object->m_children.rbegin(); it != object->m_children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? Ref<T>() : found.front();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
Ref<T> GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->m_parent) {
        if (!includeInactive && !object->m_activeInHierarchy) {
            continue;
        }
        if (Ref<T> found = object->GetComponent<T>()) {
            return found;
        }
    }
    return Ref<T>();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<Ref<T>> found;
    for (const GameObject* object = this; object != nullptr; object = object->m_parent) {
        if (!includeInactive && !object->m_activeInHierarchy) {
            continue;
        }
        for (Ref<T>& ref : object->GetComponents<T>()) {
            found.push_back(std::move(ref));
        }
    }
    return found;
}

namespace detail {
std::vector<GameObject*> SearchableRoots();
}

template <class T>
Ref<T> Object::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : detail::SearchableRoots()) {
        if (Ref<T> found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return Ref<T>();
}

template <class T>
std::vector<Ref<T>> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> found;
    for (GameObject* root : detail::SearchableRoots()) {
        for (Ref<T>& ref : root->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(std::move(ref));
        }
    }
    return found;
}

// Component's lookups forward to its object.
template <class T>
Ref<T> Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
    return m_gameObject->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine

// Every user of objects needs their transforms.
#include "engine/core/Transform.h"
