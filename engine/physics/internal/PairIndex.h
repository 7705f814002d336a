#pragma once

// Where each pair of colliders in touch sits in the world's list of contacts. Every step looks up
// thousands of pairs; open addressing over one flat table finds most of them in a single cache
// line, where a map of linked nodes needs two or three. Only the module's sources include this.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics::internal {

class PairIndex {
public:
    static constexpr size_t npos = ~size_t{0};

    // The index kept for the key, or npos.
    size_t Find(uint64_t key) const {
        if (m_slots.empty()) {
            return npos;
        }
        for (size_t at = Home(key);; at = Next(at)) {
            const Slot& slot = m_slots[at];
            if (!slot.used) {
                return npos;
            }
            if (slot.key == key) {
                return slot.index;
            }
        }
    }

    // Keeps the index for a key not yet kept and returns it; for a key kept already, returns the
    // index kept and changes nothing.
    size_t Insert(uint64_t key, size_t index) {
        if ((m_count + 1) * 2 > m_slots.size()) {
            Grow();
        }
        size_t at = Home(key);
        for (; m_slots[at].used; at = Next(at)) {
            if (m_slots[at].key == key) {
                return m_slots[at].index;
            }
        }
        m_slots[at] = {key, static_cast<uint32_t>(index), true};
        ++m_count;
        return index;
    }

    // Keeps a new index for a key kept already, or keeps the key.
    void Set(uint64_t key, size_t index) {
        if (m_slots.empty()) {
            Insert(key, index);
            return;
        }
        for (size_t at = Home(key); m_slots[at].used; at = Next(at)) {
            if (m_slots[at].key == key) {
                m_slots[at].index = static_cast<uint32_t>(index);
                return;
            }
        }
        Insert(key, index);
    }

    void Erase(uint64_t key) {
        if (m_slots.empty()) {
            return;
        }
        size_t hole = Home(key);
        for (; m_slots[hole].used; hole = Next(hole)) {
            if (m_slots[hole].key == key) {
                break;
            }
        }
        if (!m_slots[hole].used) {
            return;
        }
        // Later keys of the same run move back into the hole unless that would put them before
        // their home slot, so every lookup still meets its key before a free slot.
        for (size_t at = Next(hole); m_slots[at].used; at = Next(at)) {
            const size_t home = Home(m_slots[at].key);
            if (Distance(home, at) >= Distance(hole, at)) {
                m_slots[hole] = m_slots[at];
                hole = at;
            }
        }
        m_slots[hole].used = false;
        --m_count;
    }

    size_t size() const { return m_count; }

private:
    // Sixteen bytes: four to a cache line.
    struct Slot {
        uint64_t key = 0;
        uint32_t index = 0;
        bool used = false;
    };

    size_t Home(uint64_t key) const {
        // Fibonacci hashing: consecutive instance ids spread over the whole table.
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    size_t Next(size_t at) const { return (at + 1) & (m_slots.size() - 1); }
    size_t Distance(size_t from, size_t to) const { return (to - from) & (m_slots.size() - 1); }

    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(capacity, Slot{});
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) {
            --m_shift;
        }
        m_count = 0;
        for (const Slot& slot : old) {
            if (slot.used) {
                Insert(slot.key, slot.index);
            }
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 64;
};

}  // namespace engine::physics::internal
