/*
 * Holds one JSON value in a union whose live member is told by the kind. MoveFrom and CopyShallow
 * clear their target and then build the new member in place, while DestroyStorage ends the live
 * member and goes back to Null. Copying, comparing and destroying walk the tree with a work list
 * on the heap, so depth costs memory there and not call stack. Both assignments build a separate
 * value first and then swap it in.
 */
#include "engine/platform/JsonValue.h"

#include <new>

#include "engine/platform/JsonError.h"

namespace engine {
namespace {

const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return "a boolean";
        case JsonValue::Kind::Int: return "an integer";
        case JsonValue::Kind::Float: return "a float";
        case JsonValue::Kind::String: return "a string";
        case JsonValue::Kind::Array: return "an array";
        case JsonValue::Kind::Object: return "an object";
    }
    return "?";
}

// An empty container does not count, since destroying it goes no deeper.
bool IsFilledContainer(const JsonValue& value) {
    return (value.IsArray() || value.IsObject()) && value.size() > 0;
}

}  // namespace

// Delegating to the default constructor gives CopyShallow a valid Null to clear. It also means
// that the destructor runs if an allocation below throws, which frees the part already copied.
JsonValue::JsonValue(const JsonValue& other) : JsonValue() {
    // Each step copies one value without its children and queues the children; the destinations are
    // stable because every container is sized once, before its children are queued.
    std::vector<std::pair<const JsonValue*, JsonValue*>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        // For [1,[2]] the root first becomes two nulls, then its second element becomes an array
        // of one null, and then 2 and 1 are filled in.
        target->CopyShallow(*source);
        if (source->kind_ == Kind::Array) {
            for (size_t i = 0; i < source->array_.size(); ++i) {
                pending.emplace_back(&source->array_[i], &target->array_[i]);
            }
        } else if (source->kind_ == Kind::Object) {
            for (size_t i = 0; i < source->object_.size(); ++i) {
                pending.emplace_back(&source->object_[i].second, &target->object_[i].second);
            }
        }
    }
}

// The noexcept matters to std::vector: when it grows it would otherwise copy the elements, whole
// subtrees included, instead of moving them.
JsonValue::JsonValue(JsonValue&& other) noexcept : JsonValue() { MoveFrom(std::move(other)); }

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // The copy is finished before this value changes, so a failed allocation leaves it intact,
        // and assigning one of its own children works.
        JsonValue copy(other);
        Swap(copy);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    // Moving first keeps `value = std::move(value.AsArray()[0])` safe: the old contents die after the move.
    if (this != &other) {
        JsonValue taken(std::move(other));
        Swap(taken);
    }
    return *this;
}

JsonValue::~JsonValue() {
    // A value without filled containers among its children skips the work list.
    if (HasNestedContainers()) {
        // Take the tree apart level by level, so that no destructor below ever sees a filled container
        // inside a container.
        std::vector<JsonValue> pending;
        MoveNestedContainersInto(pending);
        while (!pending.empty()) {
            // Moved out before the pop, because the next call pushes to the same vector. When this
            // local dies, its children are scalars, empty containers or nulls, so its own
            // destructor does not enter this branch. For [[[1]]] the two inner arrays are freed
            // one after the other, not one inside the other.
            JsonValue value(std::move(pending.back()));
            pending.pop_back();
            value.MoveNestedContainersInto(pending);
        }
    }
    DestroyStorage();
}

bool JsonValue::HasNestedContainers() const noexcept {
    if (kind_ == Kind::Array) {
        for (const JsonValue& element : array_) {
            if (IsFilledContainer(element)) return true;
        }
    } else if (kind_ == Kind::Object) {
        for (const Member& member : object_) {
            if (IsFilledContainer(member.second)) return true;
        }
    }
    return false;
}

// Children that are moved out stay in their container as Null, so its size does not change during
// the loop.
void JsonValue::MoveNestedContainersInto(std::vector<JsonValue>& pending) noexcept {
    if (kind_ == Kind::Array) {
        for (JsonValue& element : array_) {
            if (IsFilledContainer(element)) pending.push_back(std::move(element));
        }
    } else if (kind_ == Kind::Object) {
        for (Member& member : object_) {
            if (IsFilledContainer(member.second)) pending.push_back(std::move(member.second));
        }
    }
}

// Three moves and no allocation. Each move leaves its source Null, so every payload has one owner
// at each step.
void JsonValue::Swap(JsonValue& other) noexcept {
    JsonValue held;
    held.MoveFrom(std::move(other));
    other.MoveFrom(std::move(*this));
    MoveFrom(std::move(held));
}

// `other` must be neither this value nor part of it, because the old contents are destroyed before
// anything is read from it.
void JsonValue::MoveFrom(JsonValue&& other) noexcept {
    DestroyStorage();
    kind_ = other.kind_;
    single_ = other.single_;
    switch (kind_) {
        case Kind::Null: break;
        case Kind::Bool: bool_ = other.bool_; break;
        case Kind::Int: int_ = other.int_; break;
        case Kind::Float: float_ = other.float_; break;
        case Kind::String: new (&string_) std::string(std::move(other.string_)); break;
        case Kind::Array: new (&array_) Array(std::move(other.array_)); break;
        case Kind::Object: new (&object_) Object(std::move(other.object_)); break;
    }
    // A string or vector that was moved from is still a live object and needs its destructor; this
    // also leaves the source Null instead of an empty container.
    other.DestroyStorage();
}

// The union does not destroy its members, so the live one is ended by hand. Going back to Null
// makes a second call harmless and leaves the storage ready for a new member.
void JsonValue::DestroyStorage() noexcept {
    switch (kind_) {
        case Kind::String: string_.~basic_string(); break;
        case Kind::Array: array_.~Array(); break;
        case Kind::Object: object_.~Object(); break;
        default: break;
    }
    kind_ = Kind::Null;
    single_ = false;
    null_ = nullptr;
}

void JsonValue::CopyShallow(const JsonValue& other) {
    DestroyStorage();
    switch (other.kind_) {
        case Kind::Null: break;
        case Kind::Bool: bool_ = other.bool_; break;
        case Kind::Int: int_ = other.int_; break;
        case Kind::Float: float_ = other.float_; break;
        case Kind::String: new (&string_) std::string(other.string_); break;
        case Kind::Array: new (&array_) Array(other.array_.size()); break;
        case Kind::Object:
            new (&object_) Object();
            // Set before the allocations below, so that the destructor frees the half-filled
            // object if one of them throws.
            kind_ = Kind::Object;
            object_.reserve(other.object_.size());
            for (const Member& member : other.object_) object_.emplace_back(member.first, JsonValue());
            break;
    }
    // The kind changes only once the member exists: if building a string or an array throws, the
    // value is still Null and nothing is destroyed that was never built.
    kind_ = other.kind_;
    single_ = other.single_;
}

// AsInt on a string, for example, reports "JSON value is a string, not an integer".
void JsonValue::ThrowKind(const char* wanted) const {
    throw JsonError(std::string("JSON value is ") + KindName(kind_) + ", not " + wanted);
}

bool JsonValue::AsBool() const {
    if (kind_ != Kind::Bool) ThrowKind("a boolean");
    return bool_;
}

// A float is refused even when it is whole, so 2.0 throws here.
int64_t JsonValue::AsInt() const {
    if (kind_ != Kind::Int) ThrowKind("an integer");
    return int_;
}

double JsonValue::AsDouble() const {
    // Integers beyond 2^53 in size may be rounded: 9007199254740993 becomes 9007199254740992.
    if (kind_ == Kind::Int) return static_cast<double>(int_);
    if (kind_ != Kind::Float) ThrowKind("a number");
    return float_;
}

const std::string& JsonValue::AsString() const {
    if (kind_ != Kind::String) ThrowKind("a string");
    return string_;
}

std::string& JsonValue::AsString() {
    if (kind_ != Kind::String) ThrowKind("a string");
    return string_;
}

const JsonValue::Array& JsonValue::AsArray() const {
    if (kind_ != Kind::Array) ThrowKind("an array");
    return array_;
}

JsonValue::Array& JsonValue::AsArray() {
    if (kind_ != Kind::Array) ThrowKind("an array");
    return array_;
}

const JsonValue::Object& JsonValue::AsObject() const {
    if (kind_ != Kind::Object) ThrowKind("an object");
    return object_;
}

JsonValue::Object& JsonValue::AsObject() {
    if (kind_ != Kind::Object) ThrowKind("an object");
    return object_;
}

size_t JsonValue::size() const {
    if (kind_ == Kind::Array) return array_.size();
    if (kind_ == Kind::Object) return object_.size();
    return 0;
}

const JsonValue* JsonValue::Find(std::string_view name) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const Member& member : object_) {
        if (member.first == name) return &member.second;
    }
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view name) {
    // Casting const away is sound because this overload is called on a value that is not const.
    return const_cast<JsonValue*>(std::as_const(*this).Find(name));
}

// The returned reference points into the member vector, so a later Add or Remove may invalidate
// it.
JsonValue& JsonValue::Add(std::string name, JsonValue value) {
    return AsObject().emplace_back(std::move(name), std::move(value)).second;
}

JsonValue& JsonValue::Set(std::string_view name, JsonValue value) {
    // A replaced member keeps its place in the order. On a value that is not an object Find gives
    // null, and Add then throws.
    if (JsonValue* existing = Find(name)) {
        *existing = std::move(value);
        return *existing;
    }
    return Add(std::string(name), std::move(value));
}

bool JsonValue::Remove(std::string_view name) {
    Object& members = AsObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first == name) {
            // Erasing shifts the later members down, which keeps their order but invalidates
            // pointers to them and the iterator, so the loop ends here.
            members.erase(it);
            return true;
        }
    }
    return false;
}

JsonValue& JsonValue::Push(JsonValue value) { return AsArray().emplace_back(std::move(value)); }

bool operator==(const JsonValue& a, const JsonValue& b) {
    using Kind = JsonValue::Kind;
    // Holds the pairs still to be compared; the first difference ends the walk, and an empty list
    // means equal.
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->kind_ != y->kind_) return false;
        switch (x->kind_) {
            case Kind::Null: break;
            case Kind::Bool:
                if (x->bool_ != y->bool_) return false;
                break;
            case Kind::Int:
                if (x->int_ != y->int_) return false;
                break;
            case Kind::Float:
                // Compared as numbers: 0.0 equals -0.0, and a document that contains a NaN does
                // not equal even itself.
                if (x->float_ != y->float_) return false;
                break;
            case Kind::String:
                if (x->string_ != y->string_) return false;
                break;
            case Kind::Array:
                // Checking the sizes first keeps the shared index in range for both sides.
                if (x->array_.size() != y->array_.size()) return false;
                for (size_t i = 0; i < x->array_.size(); ++i) pending.emplace_back(&x->array_[i], &y->array_[i]);
                break;
            case Kind::Object:
                if (x->object_.size() != y->object_.size()) return false;
                for (size_t i = 0; i < x->object_.size(); ++i) {
                    // Names are matched by position, so {"a":1,"b":2} and {"b":2,"a":1} differ at
                    // the first member.
                    if (x->object_[i].first != y->object_[i].first) return false;
                    pending.emplace_back(&x->object_[i].second, &y->object_[i].second);
                }
                break;
        }
    }
    return true;
}

}  // namespace engine
