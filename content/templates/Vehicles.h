#pragma once

#include <string_view>

namespace content {

// The templates of the drivable cars, all on "BigDynamic", facing +Z with their origin on the ground:
// - "CarController": the pooled car controller with its engine and brake sources, camera mode and preset;
// - "CarSounds": the sound set the cars share (engine clips per gear, the gear shift);
// - "CarScratchSparks": the sparks of a grazing contact;
// - "CervoInterior", "PoliceInterior", "TaxiInterior": each model's pooled interior part (seat and dead
//   poses, the door animator and its doors, taillights, engine, gear and brake clips);
// - "Cervo", "PoliceCar", "Taxi": the cars (each a DrivableCar): the source box, the status, the water sensor, four wheel
//   colliders with their models (the front two steer), the substrate collider, the simple model, the
//   five entry points and the jump-out point. Spawn them from their pool: a car placed in a scene is
//   never initialised.
// - "TransformerCar" (with "TransformerCarInterior"): the player robot's car form, a car of the same build
//   that marks itself a transformer's car and carries the robot's health.
// Registering again leaves the registered templates as they are.
void RegisterVehicleTemplates();

inline constexpr std::string_view kCarControllerTemplate = "CarController";
inline constexpr std::string_view kCarSoundsTemplate = "CarSounds";
inline constexpr std::string_view kCarScratchSparksTemplate = "CarScratchSparks";
inline constexpr std::string_view kCervoTemplate = "Cervo";
inline constexpr std::string_view kPoliceCarTemplate = "PoliceCar";
inline constexpr std::string_view kTaxiTemplate = "Taxi";
inline constexpr std::string_view kTransformerCarTemplate = "TransformerCar";

// Metres, in the car's frame: half its width (to its sides) and the height of its source box's top.
inline constexpr float kCarHalfWidth = 0.9f;
inline constexpr float kCarHeight = 1.45f;

}  // namespace content
