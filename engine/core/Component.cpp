/*
 * Passes tag, name and message calls on to the owning game object, so they need an attached
 * component. Describe alone checks for a missing object and prints "?" for its path.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MissingReferenceException.h"
#include "engine/core/Transform.h"

namespace engine {


const std::string& Component::tag() const { return m_gameObject->tag(); }

bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

const std::string& Component::name() const { return m_gameObject->name(); }

void Component::SetName(std::string name) { m_gameObject->SetName(std::move(name)); }

void Component::SendMessage(std::string_view operation) const { m_gameObject->SendMessage(operation); }

std::string Component::Describe() const {
    return std::string(GetTypeName()) + " on '" + (m_gameObject ? m_gameObject->Path() : std::string("?")) + "'";
}

namespace detail {
void CheckCloneType(const Component& component, const std::type_info& declared, const char* declaredName) {
    // typeid gives the object's real class. If Bar derives from Foo without the macro, it inherits
    // Foo's Clone, and the copy would be a bare Foo; the mismatch throws instead.
    if (typeid(component) != declared) {
        throw std::logic_error(DemangledTypeName(typeid(component).name()) + " needs ENGINE_COMPONENT of its own; " +
                               "copying it as " + declaredName + " would lose its fields.");
    }
}
}  // namespace detail

}  // namespace engine
