#pragma once

#include <cstdint>
#include <string_view>

namespace engine::anim {

// The hash of a name that continues the one `hash` was made of: StringToHash(a + b) is
// ContinueHash(StringToHash(a), b), so dotted paths hash without being put together.
constexpr int32_t ContinueHash(int32_t hash, std::string_view more) {
    auto value = static_cast<uint32_t>(hash);
    for (const char c : more) {
        value ^= static_cast<uint8_t>(c);
        value *= 16777619u;
    }
    return static_cast<int32_t>(value);
}

// The id of a parameter, state or tag name: 32-bit FNV-1a of its UTF-8 bytes, so a hash computed
// once from a literal stays valid across runs, builds and controllers.
constexpr int32_t StringToHash(std::string_view name) {
    return ContinueHash(static_cast<int32_t>(2166136261u), name);
}

}  // namespace engine::anim
