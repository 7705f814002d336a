#pragma once

#include <any>

#include "engine/physics/RaycastHit.h"

namespace Game::Mech {

// Orders ray hits nearest first.
class RayHitComparer {
public:
    // Negative, zero or positive as x lies nearer than, as far as or farther than y. Both must hold ray hits:
    // anything else throws std::invalid_argument.
    int Compare(const std::any& x, const std::any& y) const;
    int Compare(const engine::physics::RaycastHit& x, const engine::physics::RaycastHit& y) const;
    // For the standard sorts.
    bool operator()(const engine::physics::RaycastHit& x, const engine::physics::RaycastHit& y) const {
        return Compare(x, y) < 0;
    }
};

}  // namespace Game::Mech
