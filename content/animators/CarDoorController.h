#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// Seconds a door takes to swing open and shut again.
inline constexpr float kCarDoorSwingSeconds = 1.5f;

// The doors of a car: the triggers "LeftOpen" and "RightOpen" swing the door under "LeftDoor" or
// "RightDoor" (each turning about its own origin, the hinge) open and shut again, then back to "Closed".
// "EnterInCar" says whether the driver gets in or out; both swing the same way.
std::shared_ptr<engine::anim::AnimatorController> CarDoorController();

}  // namespace content
