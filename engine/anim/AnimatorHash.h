#pragma once

#include <cstdint>
#include <string_view>

namespace engine::anim {

// The id of a parameter, state or tag name: 32-bit FNV-1a of its UTF-8 bytes, so a hash computed
// once from a literal stays valid across runs, builds and controllers.
constexpr int32_t StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace engine::anim
