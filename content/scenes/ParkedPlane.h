#pragma once

#include "engine/core/Vector3.h"

namespace content {

// A small propeller plane parked east of the helipad, nose to +X, its engine idling: the propeller spins
// and drones without end. A prop: nobody boards it.
void AddParkedPlane();

inline constexpr engine::Vector3 kParkedPlanePosition{-26.0f, 0.0f, -64.0f};
// Degrees per physics step: four turns a second.
inline constexpr float kParkedPlanePropellerSpeed = 28.8f;

}  // namespace content
