#pragma once

#include "engine/core/Behaviour.h"

namespace Game::GlobalComponent::Qwest {

// The 3D arrow above the player that points to the marked quest's target. So far only its object, which
// the event bus hides at start-up.
class DirectionArrow : public engine::Behaviour {
    ENGINE_COMPONENT(DirectionArrow)
};

}  // namespace Game::GlobalComponent::Qwest
