#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Gives a component class its type name and the copy that Instantiate makes of it.
// Write it first in the class body: `class Foo : public Behaviour { ENGINE_COMPONENT(Foo) public: ... };`
#define ENGINE_COMPONENT(Type)                                                               \
public:                                                                                      \
    std::string_view GetTypeName() const override { return #Type; }                          \
    std::unique_ptr<::engine::Component> Clone() const override {                            \
        ::engine::detail::CheckCloneType(*this, typeid(Type), #Type);                        \
        return std::make_unique<Type>(*this);                                                \
    }                                                                                        \
                                                                                             \
private:

// A part of a game object. Components are created by GameObject::AddComponent and owned by their object.
class Component : public Object {
public:
    virtual std::string_view GetTypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const { return *m_transform; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const;
    void SetName(std::string name) override;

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

    // Calls the operation of this name on every behaviour of the object that offers it.
    void SendMessage(std::string_view operation) const;

    // "Type on path/to/object", for messages.
    std::string Describe() const;

protected:
    Component() = default;
    bool attached() const { return m_gameObject != nullptr; }
    Component(const Component& other) : Object(other) {}

private:
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
    // The object's transform, kept here as well: physics and animation ask for it thousands of
    // times a step, and going through the object costs a cache miss each time.
    Transform* m_transform = nullptr;
};

namespace detail {
void CheckCloneType(const Component& component, const std::type_info& declared, const char* declaredName);
}

}  // namespace engine

// Component's lookups are defined after GameObject, which they forward to.
#include "engine/core/GameObject.h"
