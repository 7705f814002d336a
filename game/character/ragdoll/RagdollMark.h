#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Enemy {

// Marks the hips of a finished ragdoll that carries no hit entity, so that explosions find and push it.
class RagdollMark : public engine::Behaviour {
    ENGINE_COMPONENT(RagdollMark)

public:
    RagdollMark() = default;
    RagdollMark(const RagdollMark&) = default;
};

}  // namespace Game::Enemy
