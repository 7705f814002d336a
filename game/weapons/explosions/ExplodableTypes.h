#pragma once

#include <cstdint>

namespace Game::Effects {

// What a collider in a blast's range stands for; the classification never yields Rigidbody.
enum class ExplodableTypes : int32_t {
    None = 0,
    Rigidbody = 1,
    HitEntity = 2,
    BodyPartDMGReceiver = 3,
    PDO = 4,
    Ragdoll = 5,
};

}  // namespace Game::Effects
