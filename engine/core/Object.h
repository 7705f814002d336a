#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Base of everything the engine owns and hands out by Ref: game objects and components.
class Object {
public:
    virtual ~Object();

    const std::string& name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    ObjectId id() const { return m_id; }
    // Unique within a run; never reused.
    int32_t GetInstanceID() const { return m_instanceId; }

    // Destroys the object at the end of the frame (after `delay` seconds of scaled time when given).
    static void Destroy(const Ref<Object>& object, float delay = 0.0f);
    // Destroys the object at once; its Refs read as null when this returns.
    static void DestroyImmediate(const Ref<Object>& object);
    // Moves a root object and its tree to the scene that survives scene loads.
    static void DontDestroyOnLoad(const Ref<Object>& object);

    // Copies a live object or a template; see architecture notes in Instantiate.cpp.
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original);
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                                       bool worldPositionStays = false);
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                                       const Quaternion& rotation);
    static Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                                       const Quaternion& rotation, const Ref<Transform>& parent);

    // Components of type T (a class or an interface) in the loaded scenes, in hierarchy order.
    template <class T>
    static Ref<T> FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: it gets an id of its own and keeps only the name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class GameObject;
    friend uint32_t detail::TypeIndexOf(const Object& object);
    friend void detail::ForgetTypeIndex(Object& object);

    // Numbers the object's class for typed lookups, once the object is fully built.
    void RegisterType() { m_typeIndex = detail::RegisterTypeIndex(typeid(*this)); }

    std::string m_name;
    ObjectId m_id;
    int32_t m_instanceId = 0;
    uint32_t m_typeIndex = 0;
};

namespace detail {
// The id the next constructed Object takes, set while cloning so copies get their reserved ids.
void SetNextObjectId(ObjectId id);
}  // namespace detail

}  // namespace engine
