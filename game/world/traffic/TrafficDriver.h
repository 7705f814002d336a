#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Traffic {

// The traffic AI that drives a traffic car. So far a marker: a vehicle recognises it among its children,
// keeps itself out of the pool while one drives it, and returns it to the pool to take over.
class TrafficDriver : public engine::Behaviour {
    ENGINE_COMPONENT(TrafficDriver)

public:
    TrafficDriver() = default;
    TrafficDriver(const TrafficDriver&) = default;
};

}  // namespace Game::Traffic
