#pragma once

#include <string_view>

namespace content {

// The templates of the NPC drivers seated in cars:
// - "CarDriverModel": the seated model, the humanoid's boxes in a civilian's colours, posed from the seat;
// - "CarDriverSeat": the driver-seat status that takes the hits aimed at the driver;
// - "CarDriverNPC": the civilian who walks out of the car, a smart NPC with a bat that fights whoever
//   disturbs it and flees once badly hurt, walks calmly otherwise, and falls into "HumanoidRagdoll";
// - "CarDriver": the driver that a car takes at its wheel, with the three above.
// Registering again leaves the registered templates as they are.
void RegisterDriverTemplates();

inline constexpr std::string_view kCarDriverModelTemplate = "CarDriverModel";
inline constexpr std::string_view kCarDriverSeatTemplate = "CarDriverSeat";
inline constexpr std::string_view kCarDriverNpcTemplate = "CarDriverNPC";
inline constexpr std::string_view kCarDriverTemplate = "CarDriver";

}  // namespace content
