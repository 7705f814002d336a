#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/platform/JsonError.h"
#include "engine/platform/JsonTypeEntry.h"
#include "engine/platform/JsonTypeTraits.h"
#include "engine/platform/JsonValue.h"

namespace engine {

class JsonTypeRegistry;

// Turns one C++ value into its tagged JSON form (JsonSerializer is the usual way in).
//
// Objects reached through std::shared_ptr are not written where they are met: a placeholder is left there and
// the object is written later from a stack, in document order. So a chain of 100,000 linked objects needs no
// deeper C++ stack than a single one, and the first occurrence in the text is always the full one. Every
// shared object gets an "$id" when first written and {"$ref": id} when met again; when everything is
// written, ids that nobody refers to are removed and the rest numbered "1", "2", ... in document order.
class JsonWriteContext {
public:
    explicit JsonWriteContext(const JsonTypeRegistry& registry) : registry_(registry) {}
    JsonWriteContext(const JsonWriteContext&) = delete;
    JsonWriteContext& operator=(const JsonWriteContext&) = delete;

    // The whole document of a value. With `tagged` the root carries the type of the value, as a value
    // stored under the most general kind does: objects get "$type" as their last member, other forms are
    // wrapped as {"$content": form, "$type": name}.
    template <class T>
    JsonValue WriteRoot(const T& value, bool tagged);

    // The form of a value whose declared kind is T. Used by fields and containers.
    template <class T>
    JsonValue Encode(const T& value);

private:
    friend class JsonFieldWriter;

    // An object met through a pointer and not yet written.
    struct PendingObject {
        const void* address;  // of the most derived object: its identity
        const JsonTypeEntry* entry;
        bool tagged;
    };
    struct Hole {
        std::vector<uint32_t> path;  // from the top of the value being built
        PendingObject object;
    };
    struct Slot {
        JsonValue* value;
        PendingObject object;
    };

    template <class C>
    JsonValue EncodePointer(const std::shared_ptr<C>& pointer, bool tagged);
    template <class M>
    JsonValue EncodeMap(const M& map);

    const JsonTypeEntry& Require(std::type_index type) const;
    JsonValue EncodeEnum(std::type_index type, int64_t value) const;
    JsonValue EncodeRecord(std::type_index type, const void* value);
    void Defer(PendingObject object) { holes_.push_back({path_, object}); }
    JsonValue Tag(JsonValue form, std::type_index type);
    void Finish(JsonValue& root);
    void MoveHolesOnto(JsonValue& top, std::vector<Slot>& stack);
    void WriteObject(const Slot& slot, std::vector<Slot>& stack);
    void SettleIds();

    const JsonTypeRegistry& registry_;
    std::vector<uint32_t> path_;
    std::vector<Hole> holes_;
    // Id of each object written in full, counted from 1 in document order.
    std::unordered_map<const void*, size_t> ids_;
    std::vector<JsonValue*> fullObjects_;  // index id - 1
    std::vector<bool> referenced_;         // index id - 1
    std::vector<std::pair<JsonValue*, size_t>> references_;
};

// What an object kind's field visitor receives when its value is written: `fields("name", value.name)`
// adds the member "name" holding the field's form.
class JsonFieldWriter {
public:
    JsonFieldWriter(JsonWriteContext& context, JsonValue& object) : context_(context), object_(object) {}

    template <class F>
    void operator()(std::string_view name, const F& field) {
        context_.path_.push_back(static_cast<uint32_t>(object_.size()));
        JsonValue form = context_.Encode(field);
        context_.path_.pop_back();
        object_.Add(std::string(name), std::move(form));
    }

private:
    JsonWriteContext& context_;
    JsonValue& object_;
};

template <class T>
JsonValue JsonWriteContext::WriteRoot(const T& value, bool tagged) {
    JsonValue root;
    if constexpr (json_traits::Pointer<T>) {
        root = EncodePointer(value, tagged);
    } else {
        root = Encode(value);
        if (tagged) root = Tag(std::move(root), typeid(T));
    }
    Finish(root);
    return root;
}

template <class T>
JsonValue JsonWriteContext::Encode(const T& value) {
    using namespace json_traits;
    if constexpr (std::is_same_v<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<int64_t>::max())) {
                throw JsonError("Integer too large for JSON: " + std::to_string(value));
            }
        }
        return JsonValue(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return JsonValue(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return EncodeEnum(typeid(T), static_cast<int64_t>(value));
    } else if constexpr (Pointer<T>) {
        return EncodePointer(value, false);
    } else if constexpr (Sequence<T>) {
        JsonValue array = JsonValue::MakeArray();
        array.AsArray().reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            path_.push_back(static_cast<uint32_t>(i));
            array.Push(Encode<typename T::value_type>(value[i]));
            path_.pop_back();
        }
        return array;
    } else if constexpr (Map<T>) {
        return EncodeMap(value);
    } else {
        static_assert(std::is_class_v<T>, "no JSON form for this kind");
        return EncodeRecord(typeid(T), &value);
    }
}

template <class C>
JsonValue JsonWriteContext::EncodePointer(const std::shared_ptr<C>& pointer, bool tagged) {
    if (!pointer) return JsonValue();
    const C& object = *pointer;
    const std::type_index dynamicType = typeid(object);
    const void* address = pointer.get();
    if constexpr (std::is_polymorphic_v<C>) address = dynamic_cast<const void*>(pointer.get());
    const JsonTypeEntry& entry = Require(dynamicType);
    if (entry.kind != JsonTypeEntry::Kind::Object) {
        throw JsonTypeError("'" + entry.name + "' cannot be written through a pointer");
    }
    Defer({address, &entry, tagged || dynamicType != std::type_index(typeid(C))});
    return JsonValue();
}

template <class M>
JsonValue JsonWriteContext::EncodeMap(const M& map) {
    static_assert(!json_traits::Pointer<typename M::key_type>, "map keys cannot be shared objects");
    if constexpr (json_traits::TextKeyedMap<M>) {
        JsonValue object = JsonValue::MakeObject();
        object.AsObject().reserve(map.size());
        for (const auto& [key, value] : map) {
            // Refused before anything is written rather than stored as an entry that reads back as nothing.
            if (json_traits::IsReservedName(key)) throw JsonError("A map key cannot be the reserved name '" + key + "'");
            path_.push_back(static_cast<uint32_t>(object.size()));
            JsonValue form = Encode(value);
            path_.pop_back();
            object.Add(key, std::move(form));
        }
        return object;
    } else {
        JsonValue array = JsonValue::MakeArray();
        array.AsArray().reserve(map.size());
        for (const auto& [key, value] : map) {
            path_.push_back(static_cast<uint32_t>(array.size()));
            JsonValue entry = JsonValue::MakeObject();
            path_.push_back(0);
            entry.Add("Key", Encode(key));
            path_.back() = 1;
            entry.Add("Value", Encode(value));
            path_.pop_back();
            path_.pop_back();
            array.Push(std::move(entry));
        }
        return array;
    }
}

}  // namespace engine
