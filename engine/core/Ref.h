#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/TypeIndex.h"

namespace engine {

class Object;

namespace detail {

// While a copy of an object tree is built, every Ref copied from the original's tree is
// redirected to the matching object of the copy.
class CloneRemap {
public:
    virtual ~CloneRemap() = default;
    virtual bool Lookup(ObjectId original, ObjectId& copy) const = 0;

    static const CloneRemap* Current() { return s_current; }
    static void SetCurrent(const CloneRemap* remap) { s_current = remap; }

private:
    static thread_local const CloneRemap* s_current;
};

inline ObjectId RemapForCopy(ObjectId id) {
    const CloneRemap* remap = CloneRemap::Current();
    if (remap == nullptr || id.IsNull()) {
        return id;
    }
    ObjectId copy;
    return remap->Lookup(id, copy) ? copy : id;
}

[[noreturn]] void ThrowMissingReference(const std::type_info& type);
ObjectId IdOf(const Object* object);

template <class T>
T* Cast(Object* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(object);
    } else {
        return TypeCastTable<T>::Cast(object);
    }
}

template <class T>
const Object* AsObject(const T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        return dynamic_cast<const Object*>(pointer);
    }
}

}  // namespace detail

// The handle that code keeps to an engine object or component (or to an interface one implements).
// It tests as null once its object is destroyed, and using it then throws MissingReferenceException.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* pointer) : m_id(pointer ? detail::IdOf(detail::AsObject(pointer)) : ObjectId{}) {}
    explicit Ref(T& object) : Ref(&object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_id(detail::RemapForCopy(other.id())) {}

    Ref(const Ref& other) : m_id(detail::RemapForCopy(other.m_id)) {}
    Ref& operator=(const Ref& other) {
        m_id = detail::RemapForCopy(other.m_id);
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    // The object, or null when nothing live is there.
    T* Get() const { return Resolve(); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Resolve() != nullptr; }

    // Down-cast with a check: null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        Object* object = ObjectRegistry::Resolve(m_id);
        U* cast = object ? detail::TypeCastTable<U>::Cast(object) : nullptr;
        return cast ? Ref<U>(cast) : Ref<U>();
    }

    ObjectId id() const { return m_id; }
    size_t Hash() const { return std::hash<ObjectId>{}(m_id); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_id == other.id();
    }
    // Equal to null when nothing live is there: never set, or destroyed since.
    bool operator==(std::nullptr_t) const { return Resolve() == nullptr; }

    template <class U>
    bool operator<(const Ref<U>& other) const {
        return m_id.Packed() < other.id().Packed();
    }

    static Ref FromId(ObjectId id) {
        Ref ref;
        ref.m_id = id;
        return ref;
    }

private:
    T* Resolve() const {
        Object* object = ObjectRegistry::Resolve(m_id);
        return object ? detail::Cast<T>(object) : nullptr;
    }
    T& Checked() const {
        T* pointer = Resolve();
        if (pointer == nullptr) {
            detail::ThrowMissingReference(typeid(T));
        }
        return *pointer;
    }

    ObjectId m_id;
};

template <class T>
Ref<T> MakeRef(T& object) {
    return Ref<T>(&object);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept { return ref.Hash(); }
};
