#include "engine/anim/AnimatorParameterIndex.h"

#include <utility>

namespace engine::anim {

void AnimatorParameterIndex::Reset(size_t count) {
    // At most half full, so that a search for a missing id meets an empty slot soon.
    size_t capacity = 4;
    uint32_t bits = 2;
    while (capacity < count * 2) {
        capacity *= 2;
        ++bits;
    }
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    m_shift = 32 - bits;
    m_size = 0;
}

void AnimatorParameterIndex::Add(int32_t id, int index) {
    if ((m_size + 1) * 2 > m_slots.size()) {
        // Grown by the entries it holds, each kept at its first index.
        std::vector<Slot> old = std::move(m_slots);
        Reset(m_size + 1);
        for (const Slot& slot : old) {
            if (slot.index >= 0) {
                Add(slot.id, slot.index);
            }
        }
    }
    for (size_t at = Home(id);; at = (at + 1) & m_mask) {
        Slot& slot = m_slots[at];
        if (slot.index >= 0 && slot.id == id) {
            return;
        }
        if (slot.index < 0) {
            slot = Slot{id, index};
            ++m_size;
            return;
        }
    }
}

}  // namespace engine::anim
