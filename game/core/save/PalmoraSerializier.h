#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/platform/JsonError.h"
#include "engine/platform/JsonSerializer.h"
#include "engine/platform/JsonTypeEntry.h"
#include "engine/platform/JsonTypeRegistry.h"
#include "engine/platform/JsonValue.h"

// The JSON form of every stored value and of the game's JSON text assets: compact text whose root carries
// its kind ("$type", with "$content" around a form that is not an object), written in the save format's
// number and escape forms. Kinds are named through one closed registry: a name it does not hold never
// creates anything.
class PalmoraSerializier {
public:
    // A value rebuilt from tagged text with the most general kind declared: the kind its "$type" names and
    // its form. Objects are built on request, as the kind the caller expects.
    class Value {
    public:
        // Nothing: "null", a kind that is not registered, or a scalar whose form does not fit its kind.
        Value() = default;
        Value(const engine::JsonTypeEntry* kind, engine::JsonValue form)
            : kind_(kind), form_(std::move(form)), nothing_(false) {}

        bool IsNothing() const { return nothing_; }
        // A boolean, number, text or enumeration value.
        bool IsScalar() const;
        // Null for an untagged root.
        const engine::JsonTypeEntry* kind() const { return kind_; }
        // The scalar itself, or the whole document of an object.
        const engine::JsonValue& form() const { return form_; }
        std::string KindName() const {
            return kind_ != nullptr ? kind_->name : std::string("an untagged value");
        }

        // Whether this object can be read as T (for a std::shared_ptr, as its element kind or a base of it).
        template <class T>
        bool Is() const;
        // Builds the object as T, leaving members that do not fit at their defaults. Throws
        // engine::JsonTypeError when it is nothing, a scalar, or of another kind.
        template <class T>
        T Get() const;

    private:
        const engine::JsonTypeEntry* kind_ = nullptr;
        engine::JsonValue form_;
        bool nothing_ = true;
    };

    // Every kind that stored values and text assets may name.
    static const engine::JsonTypeRegistry& Kinds();

    // Throws engine::JsonError for what could not be read back as it was: an infinite or NaN number, text
    // that is not valid UTF-8, a text-keyed map entry named like a reserved member ("$type" ...).
    template <class T>
    static std::string JSONSerialize(const T& value) {
        return Serializer().ToText(value, engine::JsonTagging::Root);
    }

    // Throws engine::JsonParseError for text that is not JSON ("No input" when it is empty). Once parsed,
    // problems are not reported: the result is whatever could be built, possibly nothing.
    static Value JSONDeserialize(std::string_view text);

    // The same with T declared, for text assets: the root needs no tag, and a tag must name T (or, through
    // a std::shared_ptr, a kind derived from it). Members that do not fit keep their defaults.
    template <class T>
    static T JSONDeserialize(std::string_view text) {
        return Serializer().FromTextLenient<T>(text);
    }

private:
    static const engine::JsonSerializer& Serializer();
};

template <class T>
bool PalmoraSerializier::Value::Is() const {
    if (nothing_ || kind_ == nullptr || IsScalar())
        return false;
    if constexpr (engine::json_traits::Pointer<T>) {
        return kind_->FindUpcast(typeid(typename T::element_type)) != nullptr;
    } else {
        return kind_->type == std::type_index(typeid(T));
    }
}

template <class T>
T PalmoraSerializier::Value::Get() const {
    if (!Is<T>()) {
        throw engine::JsonTypeError("Cannot cast " + (nothing_ ? std::string("nothing") : KindName()) +
                                    " to " + Kinds().NameOf(typeid(T)));
    }
    return Serializer().FromJsonLenient<T>(form_);
}
