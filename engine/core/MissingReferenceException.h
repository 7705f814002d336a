#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Thrown when code uses a Ref whose object was never set or has been destroyed.
class MissingReferenceException : public std::runtime_error {
public:
    explicit MissingReferenceException(std::string_view typeName);
    const std::string& typeName() const { return m_typeName; }

private:
    std::string m_typeName;
};

// Readable name of a C++ type, for messages.
std::string DemangledTypeName(const char* mangled);

}  // namespace engine
