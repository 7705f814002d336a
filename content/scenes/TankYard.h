#pragma once

#include "engine/core/Vector3.h"

namespace content::yard {

// The tank of the tank and mech yard, south-west of the start: taken from its pool by a respawner at
// (-70, -55) when the scene starts, facing +Z.
void AddTank();

inline constexpr engine::Vector3 kTankSpot{-70.0f, 0.0f, -55.0f};

}  // namespace content::yard
