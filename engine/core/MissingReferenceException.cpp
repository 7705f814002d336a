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
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    // Engine and game namespaces only add noise to messages.
    for (const std::string_view prefix : {"engine::", "Game::"}) {
        if (text.rfind(prefix, 0) == 0) {
            text.erase(0, prefix.size());
        }
    }
    return text;
}

}  // namespace engine
