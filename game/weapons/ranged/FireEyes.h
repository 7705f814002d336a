#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

// A gun that fires from two eyes: the ordinary muzzle and a second one, from which its tracer draws the
// second beam.
class FireEyes : public RangedWeapon {
    ENGINE_COMPONENT(FireEyes)

public:
    FireEyes() = default;
    FireEyes(const FireEyes&) = default;

    // The second eye.
    engine::Ref<engine::Transform> SecondMuzzle;
};

}  // namespace Game::Weapons
