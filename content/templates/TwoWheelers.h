#pragma once

#include <string_view>

namespace content {

// The templates of the two-wheelers, on "BigDynamic", facing +Z with their origin on the ground:
// - "MotorcycleController" and "BikeController": the pooled controllers, the motorbike's with its engine
//   and brake sources, the bicycle's with the animator component that seats its rider;
// - "MotorbikeInterior": the motorbike's pooled part: the seat skeleton in the riding pose, the handlebar
//   that turns with the steering and the arms that follow it, the taillight and the engine clips;
// - "Motorbike": the motorbike: the source box, the frame with its status and water sensor, the two wheels
//   (the front one steers), the stand it parks on, the trigger at its front that throws the rider off at
//   a body, prop or vehicle in its way, its entry points on either side and its jump-off point;
// - "Bicycle": the bicycle, built the same way, with its own rider skeleton and the animator that moves
//   the rider's legs, and a single entry point on its left;
// - "TwoWheelerWreck": what a burnt two-wheeler leaves.
// Spawn them from their pool. Registering again leaves the registered templates as they are.
void RegisterTwoWheelerTemplates();

inline constexpr std::string_view kMotorcycleControllerTemplate = "MotorcycleController";
inline constexpr std::string_view kBikeControllerTemplate = "BikeController";
inline constexpr std::string_view kMotorbikeTemplate = "Motorbike";
inline constexpr std::string_view kBicycleTemplate = "Bicycle";

}  // namespace content
