/*
 * Ties an object's lifetime to its registry entry: each constructor runs the default one, which
 * takes an id and attaches the object, and the destructor releases that id.
 */
#include "engine/core/Object.h"

#include "engine/core/MissingReferenceException.h"

namespace engine {
namespace {
thread_local ObjectId t_nextId;

ObjectId TakeId() {
    if (!t_nextId.IsNull()) {
        const ObjectId id = t_nextId;
        // The reserved id serves one object; the next one built on this thread reserves its own.
        t_nextId = ObjectId{};
        return id;
    }
    return ObjectRegistry::Reserve();
}
}  // namespace

namespace detail {
thread_local const CloneRemap* CloneRemap::s_current = nullptr;

void ThrowMissingReference(const std::type_info& type) {
    throw MissingReferenceException(DemangledTypeName(type.name()));
}

ObjectId IdOf(const Object* object) { return object ? object->id() : ObjectId{}; }

void SetNextObjectId(ObjectId id) { t_nextId = id; }
}  // namespace detail

// Derived parts are not built yet here, so typeid would name Object; RegisterType therefore runs
// separately.
Object::Object() : m_id(TakeId()), m_instanceId(ObjectRegistry::NextInstanceId()) {
    ObjectRegistry::Attach(m_id, this);
}

Object::Object(std::string name) : Object() { m_name = std::move(name); }

Object::Object(const Object& other) : Object() { m_name = other.m_name; }

Object::~Object() { ObjectRegistry::Release(m_id); }

}  // namespace engine
