#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/platform/JsonValue.h"

namespace engine {

class JsonReadContext;
class JsonWriteContext;

// One kind of JsonTypeRegistry: its stored name and how its values become JSON and back. Made only by the
// registry's registration templates, which fill the parts that the kind uses.
struct JsonTypeEntry {
    enum class Kind {
        Builtin,  // a scalar, list, fixed array or map: the form is built in, only the name is registered
        Enum,     // written by value name
        Object,   // fields in order; held by value or shared through std::shared_ptr
        Custom,   // a reader and a writer of its own
    };
    struct EnumName {
        int64_t value;
        std::string name;
    };
    // Turns a std::shared_ptr<void> to an object of this kind into one to the base `to` names.
    using Upcast = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

    JsonTypeEntry(std::string name, std::type_index type, Kind kind)
        : name(std::move(name)), type(type), kind(kind) {}

    // Null when an object of this kind cannot be held as `to`.
    Upcast FindUpcast(std::type_index to) const {
        for (const auto& [base, upcast] : upcasts) {
            if (base == to) return upcast;
        }
        return nullptr;
    }

    std::string name;
    std::type_index type;
    Kind kind;

    std::vector<EnumName> enumNames;
    bool enumFlags = false;

    std::function<void(JsonWriteContext&, const void*, JsonValue&)> writeFields;
    std::function<void(JsonReadContext&, void*, const JsonValue&)> readFields;
    // Null for kinds that cannot be created (abstract ones): only their subclasses appear in documents.
    std::shared_ptr<void> (*create)() = nullptr;
    // The kind itself and every base it was registered with.
    std::vector<std::pair<std::type_index, Upcast>> upcasts;

    std::function<JsonValue(const void*)> writeCustom;
    std::function<void(const JsonValue&, void*)> readCustom;
};

}  // namespace engine
