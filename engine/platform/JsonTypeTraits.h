#pragma once

#include <string_view>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Compile-time sorting of C++ kinds into the JSON forms of the tag layer.
namespace engine::json_traits {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsFixedArray : std::false_type {};
template <class E, size_t N>
struct IsFixedArray<std::array<E, N>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// bool, integers, floats and text: written as JSON scalars.
template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// Lists and fixed arrays are JSON arrays; a map is an object when its keys are text, otherwise an array
// of {"Key", "Value"} objects.
template <class T>
concept Sequence = IsVector<T>::value || IsFixedArray<T>::value;

template <class T>
concept Map = IsMap<T>::value;

template <class T>
concept TextKeyedMap = IsMap<T>::value && std::is_same_v<typename T::key_type, std::string>;

template <class T>
concept Pointer = IsSharedPtr<T>::value;

// Member names that the tagged form keeps for itself; a map entry of that name could not be read back.
inline bool IsReservedName(std::string_view name) {
    return name == "$type" || name == "$content" || name == "$id" || name == "$ref" || name == "$version";
}

// Kinds whose form the layer knows without a registered reader and writer.
template <class T>
concept Builtin = Scalar<T> || Sequence<T> || Map<T>;

}  // namespace engine::json_traits
