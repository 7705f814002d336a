/*
 * Composes the message for access to a dead or unset reference and shortens mangled type names for
 * it.
 */
#include "engine/core/MissingReferenceException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

MissingReferenceException::MissingReferenceException(std::string_view typeName)
    : std::runtime_error("The object of type '" + std::string(typeName) +
                         "' has been destroyed or was never assigned, but it is still being accessed."),
      m_typeName(typeName) {}

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as the deleter; on failure the mangled
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    // The engine's own and anonymous namespaces only add noise to messages.
    for (const std::string_view noise : {"(anonymous namespace)::", "engine::"}) {
        // Erasing pulls later text back to at, so the search resumes there:
        // "engine::Ref<engine::Mesh>" becomes "Ref<Mesh>".
        for (size_t at = text.find(noise); at != std::string::npos; at = text.find(noise, at)) {
            text.erase(at, noise.size());
        }
    }
    return text;
}

}  // namespace engine
