#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Character::CollisionSystem {

// Marks an object as see-through for the camera: it does not push the camera in but fades while in the way.
class TransparentCollision : public engine::Behaviour {
    ENGINE_COMPONENT(TransparentCollision)
};

}  // namespace Game::Character::CollisionSystem
