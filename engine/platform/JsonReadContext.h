#pragma once

#include <algorithm>
#include <array>
#include <cmath>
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

// Rebuilds one C++ value from its tagged JSON form (JsonSerializer is the usual way in).
//
// A "$type" picks the kind to create among the registered ones, "$content" holds the form of a tagged
// non-object, and every object with "$id" is registered before its members are read, so a "$ref" inside it
// may name it (a cycle). Objects held through std::shared_ptr are created where they are met but filled
// later from a stack, in document order, so deep chains need no deep C++ stack. Members that a kind does not
// name are ignored and fields without a member keep their value.
//
// A strict context throws JsonTypeError at the first problem. A lenient one notes it, leaves the value that
// failed as it was (a pointer stays null) and goes on with the rest.
class JsonReadContext {
public:
    JsonReadContext(const JsonTypeRegistry& registry, bool lenient) : registry_(registry), lenient_(lenient) {}
    JsonReadContext(const JsonReadContext&) = delete;
    JsonReadContext& operator=(const JsonReadContext&) = delete;

    // Reads a whole document into `out`; false when a lenient read met problems.
    template <class T>
    bool ReadRoot(const JsonValue& json, T& out);

    // Reads the form of a value whose declared kind is T. Used by fields and containers.
    template <class T>
    bool Decode(const JsonValue& json, T& out);

    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct PendingPointer {
        const JsonValue* json;
        void* target;  // a std::shared_ptr<declared>
        std::type_index declared;
        void (*assign)(void* target, const std::shared_ptr<void>& object);
    };
    struct Registered {
        std::shared_ptr<void> object;
        const JsonTypeEntry* entry;
    };

    template <class C>
    static void Assign(void* target, const std::shared_ptr<void>& object) {
        *static_cast<std::shared_ptr<C>*>(target) = std::static_pointer_cast<C>(object);
    }

    template <class T>
    bool DecodeNumber(const JsonValue& json, T& out);
    template <class T>
    bool DecodeSequence(const JsonValue& json, T& out);
    template <class M>
    bool DecodeMap(const JsonValue& json, M& out);

    // Strict: throws. Lenient: keeps the message and answers false.
    bool Fail(std::string message);
    // The member holding the form when `json` is tagged with T's name; false when the tag names another kind.
    bool Untag(const JsonValue*& json, std::type_index type);
    bool DecodeEnum(const JsonValue& json, std::type_index type, int64_t& out);
    bool DecodeRecord(const JsonValue& json, std::type_index type, void* out);
    void Drain();
    // Clears every pointer this read has set, the last set first, so that a failed read frees what it built.
    void Unlink();
    bool ReadPointer(const PendingPointer& pending);
    bool ResolveReference(const PendingPointer& pending, const JsonValue& id);
    static bool IsReservedName(std::string_view name);
    static std::string IdText(const JsonValue& id);

    const JsonTypeRegistry& registry_;
    const bool lenient_;
    std::vector<std::string> problems_;
    std::vector<PendingPointer> pending_;  // met while reading the current object
    std::vector<PendingPointer> assigned_;  // every pointer set so far, in the order they were set
    std::unordered_map<std::string, Registered> objects_;
};

// What an object kind's field visitor receives when its value is read: `fields("name", value.name)` reads
// the member "name" into the field when the member is there.
class JsonFieldReader {
public:
    JsonFieldReader(JsonReadContext& context, const JsonValue& object) : context_(context), object_(object) {}

    template <class F>
    void operator()(std::string_view name, F& field) {
        if (const JsonValue* member = object_.Find(name)) context_.Decode(*member, field);
    }

private:
    JsonReadContext& context_;
    const JsonValue& object_;
};

template <class T>
bool JsonReadContext::ReadRoot(const JsonValue& json, T& out) {
    try {
        Decode(json, out);
        Drain();
    } catch (...) {
        // What was built so far may hold "$ref" cycles, which nothing would free.
        Unlink();
        throw;
    }
    return problems_.empty();
}

template <class T>
bool JsonReadContext::Decode(const JsonValue& json, T& out) {
    using namespace json_traits;
    if constexpr (Pointer<T>) {
        using C = typename T::element_type;
        pending_.push_back({&json, &out, typeid(C), &Assign<C>});
        return true;
    } else {
        const JsonValue* form = &json;
        if (!Untag(form, typeid(T))) return false;
        if constexpr (std::is_same_v<T, bool>) {
            if (!form->IsBool()) return Fail("Expected a boolean");
            out = form->AsBool();
            return true;
        } else if constexpr (std::is_arithmetic_v<T>) {
            return DecodeNumber(*form, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!form->IsString()) return Fail("Expected a string");
            out = form->AsString();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            int64_t value = 0;
            if (!DecodeEnum(*form, typeid(T), value)) return false;
            out = static_cast<T>(value);
            return true;
        } else if constexpr (Sequence<T>) {
            return DecodeSequence(*form, out);
        } else if constexpr (Map<T>) {
            return DecodeMap(*form, out);
        } else {
            static_assert(std::is_class_v<T>, "no JSON form for this kind");
            return DecodeRecord(*form, typeid(T), &out);
        }
    }
}

template <class T>
bool JsonReadContext::DecodeNumber(const JsonValue& json, T& out) {
    if (!json.IsNumber()) return Fail("Expected a number");
    if constexpr (std::is_integral_v<T>) {
        int64_t value = 0;
        if (json.IsInt()) {
            value = json.AsInt();
        } else {
            // A float with an integral value, as other writers spell some integers.
            const double number = json.AsDouble();
            if (number != std::trunc(number) || !(std::abs(number) < 0x1p63)) return Fail("Expected an integer");
            value = static_cast<int64_t>(number);
        }
        const bool fits = std::is_signed_v<T> ? value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                                    value <= static_cast<int64_t>(std::numeric_limits<T>::max())
                                              : value >= 0 && static_cast<uint64_t>(value) <=
                                                                  static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (!fits) return Fail("Integer out of range: " + std::to_string(value));
        out = static_cast<T>(value);
    } else {
        const double number = json.AsDouble();
        if constexpr (std::is_same_v<T, float>) {
            // Past this a double would round to infinity as a float.
            constexpr double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (!(std::abs(number) < kFloatLimit)) return Fail("Number out of range for a 32-bit float");
        }
        out = static_cast<T>(number);
    }
    return true;
}

template <class T>
bool JsonReadContext::DecodeSequence(const JsonValue& json, T& out) {
    if (!json.IsArray()) return Fail("Expected an array");
    const JsonValue::Array& elements = json.AsArray();
    size_t count = elements.size();
    bool ok = true;
    if constexpr (json_traits::IsVector<T>::value) {
        // Sized before any element is read: pending pointers keep the addresses of the elements.
        out.clear();
        out.resize(count);
    } else if (count != out.size()) {
        ok = Fail("Expected " + std::to_string(out.size()) + " elements, not " + std::to_string(count));
        count = std::min(count, out.size());
    }
    for (size_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
            bool element = false;
            ok = Decode(elements[i], element) && ok;
            out[i] = element;
        } else {
            ok = Decode(elements[i], out[i]) && ok;
        }
    }
    return ok;
}

template <class M>
bool JsonReadContext::DecodeMap(const JsonValue& json, M& out) {
    static_assert(!json_traits::Pointer<typename M::key_type>, "map keys cannot be shared objects");
    out.clear();
    bool ok = true;
    // A key given twice keeps its last value, and only that one is read: a value read into a slot keeps
    // pending pointers into it, which a second read of the slot would leave pointing at freed memory.
    if constexpr (json_traits::TextKeyedMap<M>) {
        if (!json.IsObject()) return Fail("Expected an object");
        const JsonValue::Object& members = json.AsObject();
        std::unordered_map<std::string_view, size_t> last;
        for (size_t i = 0; i < members.size(); ++i) last[members[i].first] = i;
        for (size_t i = 0; i < members.size(); ++i) {
            const auto& [name, value] = members[i];
            if (IsReservedName(name) || last[name] != i) continue;
            ok = Decode(value, out[name]) && ok;
        }
    } else {
        if (!json.IsArray()) return Fail("Expected an array of {\"Key\", \"Value\"} objects");
        const JsonValue::Array& entries = json.AsArray();
        std::vector<typename M::key_type> keys(entries.size());
        std::vector<bool> readable(entries.size(), false);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Find("Key") == nullptr || entries[i].Find("Value") == nullptr) {
                ok = Fail("Expected an object with \"Key\" and \"Value\"");
                continue;
            }
            readable[i] = Decode(*entries[i].Find("Key"), keys[i]);
            ok = readable[i] && ok;
        }
        // From the back, the first time a key is seen is its last entry; `out` remembers the keys seen.
        std::vector<bool> isLast(entries.size(), false);
        for (size_t i = entries.size(); i-- > 0;) {
            if (readable[i] && out.find(keys[i]) == out.end()) {
                out[keys[i]];
                isLast[i] = true;
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (isLast[i]) ok = Decode(*entries[i].Find("Value"), out[keys[i]]) && ok;
        }
    }
    return ok;
}

}  // namespace engine
