#pragma once

// The step's passes over bodies and colliders chase pointers from each component into its state,
// its transform and its Bullet body, objects spread over the heap; with thousands of them the
// next ones are never in the cache. Asking for them a few places ahead lets those misses overlap
// the work on the current one. Only the module's sources include this.

#include <cstddef>
#include <vector>

namespace engine::physics::internal {

inline void Prefetch(const void* object, size_t bytes) {
    const char* at = static_cast<const char*>(object);
    for (size_t offset = 0; offset < bytes; offset += 64) {
        __builtin_prefetch(at + offset);
    }
}

// Calls `visit` on each item in turn. The item eight places ahead has the first `bytes` of its
// own object asked for; four places ahead, `ahead` asks for what the item points to, read from
// the object asked for before. `visit` must leave `items` as it is.
template <class T, class Ahead, class Visit>
void WalkPrefetching(const std::vector<T*>& items, size_t bytes, Ahead&& ahead, Visit&& visit) {
    constexpr size_t kFar = 8;
    constexpr size_t kNear = 4;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFar < count) {
            Prefetch(items[i + kFar], bytes);
        }
        if (i + kNear < count) {
            ahead(*items[i + kNear]);
        }
        visit(*items[i]);
    }
}

}  // namespace engine::physics::internal
