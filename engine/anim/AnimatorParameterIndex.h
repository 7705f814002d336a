#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::anim {

// Where each parameter of an animator sits, by the hash of its name. Game code sets parameters by
// hash many times a frame, so the table is open-addressed over a power of two: a lookup is one
// multiply, a shift and a compare or two.
class AnimatorParameterIndex {
public:
    // Forgets every entry and sizes the table for `count` of them.
    void Reset(size_t count);
    // Adds id -> index; an id added before keeps its first index.
    void Add(int32_t id, int index);
    // The index of the id, or -1.
    int Find(int32_t id) const {
        if (m_slots.empty()) {
            return -1;
        }
        for (size_t at = Home(id);; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.index < 0 || slot.id == id) {
                return slot.index;
            }
        }
    }
    bool Contains(int32_t id) const { return Find(id) >= 0; }
    size_t size() const { return m_size; }

private:
    struct Slot {
        int32_t id = 0;
        // -1 for an empty slot.
        int32_t index = -1;
    };
    size_t Home(int32_t id) const {
        // Fibonacci hashing: the names' hashes are well mixed, but their low bits alone need not be.
        return (static_cast<uint32_t>(id) * 2654435769u) >> m_shift;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    uint32_t m_shift = 32;
    size_t m_size = 0;
};

}  // namespace engine::anim
