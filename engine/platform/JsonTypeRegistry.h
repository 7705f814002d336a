#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/JsonReadContext.h"
#include "engine/platform/JsonTypeEntry.h"
#include "engine/platform/JsonTypeTraits.h"
#include "engine/platform/JsonWriteContext.h"

namespace engine {

// The closed set of kinds that tagged JSON may name. A "$type" that names no registered kind is refused,
// so text never creates anything the game did not register. Registering a taken name or kind throws.
//
//     registry.Builtin<int32_t>("System.Int32");
//     registry.Enum<Weather>("Game.Weather", {{Weather::Sun, "Sun"}, {Weather::Rain, "Rain"}});
//     registry.Object<Point>("Game.Point", [](auto& fields, auto& point) {
//         fields("x", point.x);
//         fields("links", point.links);
//     });
//     registry.Object<Truck, Vehicle>("Game.Truck", [](auto& fields, auto& truck) {
//         VisitVehicle(fields, truck);  // a base's fields: call its visitor
//         fields("load", truck.load);
//     });
//
// A field visitor lists the fields in the order they are written and is used for reading as well, so it
// takes both arguments as `auto&`. An Object kind may be held by value (a record) or through
// std::shared_ptr (a class object, polymorphic through the bases it is registered with, shared with
// "$id"/"$ref").
class JsonTypeRegistry {
public:
    // A scalar, list, fixed array or map: its form is built in; the name tags it at the root.
    template <class T>
        requires json_traits::Builtin<T>
    void Builtin(std::string name);

    // Written by value name; a value with several flags set as their names joined by "," when `flags`.
    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string name, std::vector<std::pair<E, std::string>> names, bool flags = false);

    // Fields in the visitor's order. `Bases` are the kinds a std::shared_ptr to T may be declared as.
    template <class T, class... Bases, class Visit>
    void Object(std::string name, Visit visit);

    // A kind with a form of its own: `write` makes it, `read` rebuilds the value (throwing JsonError when
    // the form does not fit). Non-object forms are tagged with "$content".
    template <class T>
    void Custom(std::string name, std::function<JsonValue(const T&)> write, std::function<T(const JsonValue&)> read);

    const JsonTypeEntry* Find(std::string_view name) const;
    const JsonTypeEntry* Find(std::type_index type) const;

    // The registered name of a kind, else its C++ name: for messages.
    std::string NameOf(std::type_index type) const;
    static std::string DisplayName(std::type_index type);

private:
    JsonTypeEntry& Add(std::string name, std::type_index type, JsonTypeEntry::Kind kind);

    template <class D, class B>
    static std::shared_ptr<void> Upcast(const std::shared_ptr<void>& object) {
        return std::shared_ptr<B>(std::static_pointer_cast<D>(object));
    }

    std::vector<std::unique_ptr<JsonTypeEntry>> entries_;
    std::map<std::string, const JsonTypeEntry*, std::less<>> byName_;
    std::unordered_map<std::type_index, const JsonTypeEntry*> byType_;
};

template <class T>
    requires json_traits::Builtin<T>
void JsonTypeRegistry::Builtin(std::string name) {
    Add(std::move(name), typeid(T), JsonTypeEntry::Kind::Builtin);
}

template <class E>
    requires std::is_enum_v<E>
void JsonTypeRegistry::Enum(std::string name, std::vector<std::pair<E, std::string>> names, bool flags) {
    JsonTypeEntry& entry = Add(std::move(name), typeid(E), JsonTypeEntry::Kind::Enum);
    entry.enumFlags = flags;
    for (auto& [value, valueName] : names) {
        entry.enumNames.push_back({static_cast<int64_t>(value), std::move(valueName)});
    }
}

template <class T, class... Bases, class Visit>
void JsonTypeRegistry::Object(std::string name, Visit visit) {
    static_assert(std::is_class_v<T>, "an object kind is a class");
    static_assert((std::is_base_of_v<Bases, T> && ...), "every listed base must be a base of the kind");
    JsonTypeEntry& entry = Add(std::move(name), typeid(T), JsonTypeEntry::Kind::Object);
    entry.writeFields = [visit](JsonWriteContext& context, const void* object, JsonValue& out) {
        JsonFieldWriter fields(context, out);
        visit(fields, *static_cast<const T*>(object));
    };
    entry.readFields = [visit](JsonReadContext& context, void* object, const JsonValue& in) {
        JsonFieldReader fields(context, in);
        visit(fields, *static_cast<T*>(object));
    };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        entry.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    entry.upcasts.emplace_back(typeid(T), &Upcast<T, T>);
    (entry.upcasts.emplace_back(typeid(Bases), &Upcast<T, Bases>), ...);
}

template <class T>
void JsonTypeRegistry::Custom(std::string name, std::function<JsonValue(const T&)> write,
                              std::function<T(const JsonValue&)> read) {
    static_assert(std::is_class_v<T> && !json_traits::Builtin<T>, "a custom kind is a class of its own");
    JsonTypeEntry& entry = Add(std::move(name), typeid(T), JsonTypeEntry::Kind::Custom);
    entry.writeCustom = [write = std::move(write)](const void* value) { return write(*static_cast<const T*>(value)); };
    entry.readCustom = [read = std::move(read)](const JsonValue& form, void* value) {
        *static_cast<T*>(value) = read(form);
    };
}

}  // namespace engine
