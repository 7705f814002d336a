/*
 * Compares two ray hits by distance, unpacking them from std::any first where needed.
 */
#include "game/vehicles/mechs/RayHitComparer.h"

#include <stdexcept>

namespace Game::Mech {

using engine::physics::RaycastHit;

namespace {

const RaycastHit& HitOf(const std::any& value) {
    const RaycastHit* hit = std::any_cast<RaycastHit>(&value);
    if (hit == nullptr)
        throw std::invalid_argument("RayHitComparer compares ray hits only");
    return *hit;
}

}  // namespace

int RayHitComparer::Compare(const std::any& x, const std::any& y) const {
    return Compare(HitOf(x), HitOf(y));
}

// Compared rather than subtracted: cut to an int, the difference between 1.2 and 1.9 would be 0
// and the hits would seem equal.
int RayHitComparer::Compare(const RaycastHit& x, const RaycastHit& y) const {
    if (x.distance < y.distance)
        return -1;
    return x.distance > y.distance ? 1 : 0;
}

}  // namespace Game::Mech
