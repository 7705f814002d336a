/*
 * Hands out slots for object ids, counts attached objects and recycles freed slots. An id goes
 * through Reserve, Attach and Release in that order, and Release acts only while the id's
 * generation matches the slot's. Slots are not removed, only returned to freeList with a raised
 * generation.
 */
#include "engine/core/ObjectRegistry.h"

#include <cassert>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {
StaticResetRegistrar resetRegistry{&ObjectRegistry::Reset};
}

ObjectId ObjectRegistry::Reserve() {
    Slots& slots = Instance();
    if (slots.entries.empty()) {
        slots.entries.emplace_back();  // index 0 is the null id
    }
    uint32_t index = 0;
    if (!slots.freeList.empty()) {
        index = slots.freeList.back();
        slots.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.entries.size());
        slots.entries.emplace_back();
    }
    // Taken only after any growth above, since emplace_back can move the entries and leave an
    // earlier reference dangling.
    Slot& slot = slots.entries[index];
    slot.reserved = true;
    slot.object = nullptr;
    return ObjectId{index, slot.generation};
}

void ObjectRegistry::Attach(ObjectId id, Object* object) {
    Slot& slot = Instance().entries.at(id.index);
    assert(slot.reserved && slot.generation == id.generation && slot.object == nullptr);
    slot.object = object;
    ++Instance().live;
}

void ObjectRegistry::Release(ObjectId id) {
    Slots& slots = Instance();
    if (id.index == 0 || id.index >= slots.entries.size()) {
        return;
    }
    Slot& slot = slots.entries[id.index];
    if (slot.generation != id.generation) {
        return;
    }
    // A slot that was reserved but not attached was not counted in live.
    if (slot.object != nullptr) {
        --slots.live;
    }
    slot.object = nullptr;
    slot.reserved = false;
    // Makes a second Release of the same id return early, so the index cannot enter freeList
    // twice.
    ++slot.generation;
    slots.freeList.push_back(id.index);
}

int32_t ObjectRegistry::NextInstanceId() { return Instance().nextInstanceId++; }

size_t ObjectRegistry::LiveCount() { return Instance().live; }

void ObjectRegistry::Reset() {
    Slots& slots = Instance();
    // Generations keep growing across resets so that a Ref kept from an earlier engine stays dead.
    for (Slot& slot : slots.entries) {
        slot.object = nullptr;
        slot.reserved = false;
        ++slot.generation;
    }
    slots.freeList.clear();
    // Pushes the highest index first, so Reserve starts from 1 again: four entries push 3, 2, 1.
    for (uint32_t i = static_cast<uint32_t>(slots.entries.size()); i-- > 1;) {
        slots.freeList.push_back(i);
    }
    slots.nextInstanceId = 1;
    slots.live = 0;
}

}  // namespace engine
