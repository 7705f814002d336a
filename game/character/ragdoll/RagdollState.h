#pragma once

#include <cstdint>

namespace Game::Enemy {

// Where a ragdoll episode stands: lying, blending back into animation, or playing its get-up animation.
enum class RagdollState : int32_t {
    Animated = 0,
    Ragdolled = 1,
    BlendToAnim = 2,
};

}  // namespace Game::Enemy
