#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/weapons/AttackMethod.h"

class HitEntity;

namespace Game::Weapons {

// The attack the controller was last asked for; it stays until the next request.
struct AttackTargetParameters {
    Weapons::AttackMethod AttackMethod = Weapons::AttackMethod::None;
    engine::Ref<HitEntity> Victim;
    engine::Vector3 Direction;
};

}  // namespace Game::Weapons
