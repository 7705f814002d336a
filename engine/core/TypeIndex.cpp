#include "engine/core/TypeIndex.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine::detail {

namespace {

// Numbers describe classes, not objects: they hold for the whole process and survive engine
// restarts, so nothing resets them.
struct TypeNumbers {
    std::mutex mutex;
    std::unordered_map<std::type_index, uint32_t> numbers;
    // By number; entry 0 stands for "not numbered".
    std::vector<const std::type_info*> types{nullptr};
};

TypeNumbers& Numbers() {
    static TypeNumbers numbers;
    return numbers;
}

}  // namespace

uint32_t RegisterTypeIndex(const std::type_info& type) {
    TypeNumbers& all = Numbers();
    const std::lock_guard lock(all.mutex);
    const auto [it, added] = all.numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(all.types.size()));
    if (added) {
        all.types.push_back(&type);
    }
    return it->second;
}

uint32_t TypeIndexOf(const Object& object) { return object.m_typeIndex; }

void ForgetTypeIndex(Object& object) { object.m_typeIndex = 0; }

bool IsWhole(const Object& object, uint32_t type) {
    TypeNumbers& all = Numbers();
    const std::type_info* numbered = nullptr;
    {
        const std::lock_guard lock(all.mutex);
        numbered = type < all.types.size() ? all.types[type] : nullptr;
    }
    return numbered != nullptr && typeid(object) == *numbered;
}

}  // namespace engine::detail
