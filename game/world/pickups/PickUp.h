#pragma once

#include "engine/core/Behaviour.h"

namespace Game::GlobalComponent {

// Base of the pickups placed in the world; each kind gives the player something of its own.
class PickUp : public engine::Behaviour {
    ENGINE_COMPONENT(PickUp)

public:
    PickUp() = default;
    PickUp(const PickUp&) = default;

    // The kind's effect, then the manager's part of taking it; the pickup goes back to its pool.
    virtual void TakePickUp();
};

}  // namespace Game::GlobalComponent
