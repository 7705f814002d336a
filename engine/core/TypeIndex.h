#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

namespace detail {

// Each class of object that is attached to the world (a component, a game object) gets a small
// number, once, from its type_info. A typed lookup then reads a table by that number instead of
// running dynamic_cast per object, which compares type names with strcmp at every step of the
// class graph.
uint32_t RegisterTypeIndex(const std::type_info& type);

// The number of the object's class; 0 until the object is attached to the world, and again once
// it is being destroyed, so that lookups during construction and destruction cast the slow way and
// see only the parts of the object that exist.
uint32_t TypeIndexOf(const Object& object);
void ForgetTypeIndex(Object& object);
// Whether the object is, right now, wholly of the class numbered `type` (not a part under
// construction or destruction): only then may what a cast finds be kept for the class.
bool IsWhole(const Object& object, uint32_t type);

// Where a T lies inside each class of object, filled in on the first object of that class that is
// asked about: the offset from the Object to its T, or kNotA.
template <class T>
class TypeCastTable {
public:
    static T* Cast(Object* object) {
        const uint32_t type = TypeIndexOf(*object);
        if (type == 0) {
            // Not attached yet (or being torn down): the slow way, and nothing cached.
            return dynamic_cast<T*>(object);
        }
        std::vector<std::ptrdiff_t>& offsets = Offsets();
        if (type >= offsets.size()) {
            offsets.resize(type + 1, kUnknown);
        }
        std::ptrdiff_t& offset = offsets[type];
        if (offset == kUnknown) {
            T* cast = dynamic_cast<T*>(object);
            if (!IsWhole(*object, type)) {
                return cast;
            }
            offset = cast == nullptr ? kNotA
                                     : reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object);
        }
        if (offset == kNotA) {
            return nullptr;
        }
        // The same offset holds for every object of one most-derived class.
        return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
    }

private:
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::max();
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();

    static std::vector<std::ptrdiff_t>& Offsets() {
        static std::vector<std::ptrdiff_t> offsets;
        return offsets;
    }
};

}  // namespace detail
}  // namespace engine
