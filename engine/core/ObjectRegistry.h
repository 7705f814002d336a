#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Object;

// The identity of an engine object: a slot index and the slot's generation when the object took it.
// Index 0 is never used, so a default id is the null id.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    uint64_t Packed() const { return (uint64_t{index} << 32) | generation; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

// Maps ids to live objects. A slot freed by a destroyed object gets a new generation, so every
// Ref to the destroyed object reads as null from then on, even after the slot is reused.
class ObjectRegistry {
public:
    static Object* Resolve(ObjectId id) {
        const Slots& slots = Instance();
        if (id.index == 0 || id.index >= slots.entries.size()) {
            return nullptr;
        }
        const Slot& slot = slots.entries[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // Takes a slot without an object yet; cloning reserves the ids of a copy before it builds it.
    static ObjectId Reserve();
    static void Attach(ObjectId id, Object* object);
    static void Release(ObjectId id);
    static int32_t NextInstanceId();
    static size_t LiveCount();

    static void Reset();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool reserved = false;
    };
    struct Slots {
        std::vector<Slot> entries;
        std::vector<uint32_t> freeList;
        int32_t nextInstanceId = 1;
        size_t live = 0;
    };
    // The one registry, read directly: every Ref resolves through it, so it sits behind no guard of a
    // function-local static. It is constant-initialized (no order-of-construction question) and the null
    // id's slot is added with the first reservation.
    static Slots& Instance() { return s_slots; }
    static Slots s_slots;
};

constinit inline ObjectRegistry::Slots ObjectRegistry::s_slots{};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(engine::ObjectId id) const noexcept { return std::hash<uint64_t>{}(id.Packed()); }
};
