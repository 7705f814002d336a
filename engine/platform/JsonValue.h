#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A JSON document in memory. Integers and floating-point numbers are kept apart (an integer is never
// silently turned into a double), and objects keep their members in the order they were added, because
// stored text depends on member order.
//
// Copying, comparing and destroying never recurse, so a document nested 100,000 deep is as safe to handle
// as a flat one.
class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() noexcept : null_() {}
    JsonValue(std::nullptr_t) noexcept : null_() {}
    JsonValue(bool value) noexcept : kind_(Kind::Bool), bool_(value) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && sizeof(I) <= sizeof(int64_t) &&
                 (std::is_signed_v<I> || sizeof(I) < sizeof(int64_t)))
    JsonValue(I value) noexcept : kind_(Kind::Int), int_(static_cast<int64_t>(value)) {}
    JsonValue(double value) noexcept : kind_(Kind::Float), float_(value) {}
    // Marks the number as single precision, so that a writer can choose the digits of a 32-bit float.
    JsonValue(float value) noexcept : kind_(Kind::Float), single_(true), float_(value) {}
    JsonValue(std::string value) noexcept : kind_(Kind::String), string_(std::move(value)) {}
    JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
    JsonValue(const char* value) : JsonValue(std::string(value)) {}
    JsonValue(Array value) noexcept : kind_(Kind::Array), array_(std::move(value)) {}
    JsonValue(Object value) noexcept : kind_(Kind::Object), object_(std::move(value)) {}

    static JsonValue MakeArray() { return JsonValue(Array{}); }
    static JsonValue MakeObject() { return JsonValue(Object{}); }

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsFloat() const { return kind_ == Kind::Float; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // True for a float that was made from a 32-bit float.
    bool IsSingle() const { return kind_ == Kind::Float && single_; }

    // The As... accessors throw JsonError when the value is of another kind.
    bool AsBool() const;
    int64_t AsInt() const;
    // An integer or a float, as a double.
    double AsDouble() const;
    const std::string& AsString() const;
    std::string& AsString();
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Elements of an array or members of an object; 0 for every other kind.
    size_t size() const;

    // The first member of that name, or null when there is none or this is not an object.
    const JsonValue* Find(std::string_view name) const;
    JsonValue* Find(std::string_view name);
    // Appends a member, even when one of the same name exists. Throws unless this is an object.
    JsonValue& Add(std::string name, JsonValue value);
    // Replaces the first member of that name, or appends one.
    JsonValue& Set(std::string_view name, JsonValue value);
    // Removes the first member of that name; false when there was none.
    bool Remove(std::string_view name);
    // Appends an element. Throws unless this is an array.
    JsonValue& Push(JsonValue value);

    // Equal kinds and equal contents; objects compare member by member in order. An integer never
    // equals a float, and the single-precision mark does not take part.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    void Swap(JsonValue& other) noexcept;
    void MoveFrom(JsonValue&& other) noexcept;
    void DestroyStorage() noexcept;
    bool HasNestedContainers() const noexcept;
    void MoveNestedContainersInto(std::vector<JsonValue>& pending) noexcept;
    void CopyShallow(const JsonValue& other);
    [[noreturn]] void ThrowKind(const char* wanted) const;

    Kind kind_ = Kind::Null;
    bool single_ = false;
    union {
        std::nullptr_t null_;
        bool bool_;
        int64_t int_;
        double float_;
        std::string string_;
        Array array_;
        Object object_;
    };
};

}  // namespace engine
