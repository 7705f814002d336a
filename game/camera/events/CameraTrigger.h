#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Character::Events {

// Marks the object (normally the player's body) whose colliders set camera event zones off.
class CameraTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CameraTrigger)
};

}  // namespace Game::Character::Events
