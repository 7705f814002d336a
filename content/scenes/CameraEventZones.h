#pragma once

namespace content {

// The test ground's camera event zones: on the rope tower's top the view draws back over the ground while
// the player stands there (smoothly, and back on leaving), and the top trembles underfoot on arrival;
// on the helipad the view draws back so that a body on foot there sees the helicopter.
void AddCameraEventZones();

// What the zone on the tower's top sets the third-person distance to.
inline constexpr float kTowerTopCameraDistance = 8.0f;
// What the zone over the helipad sets it to: far enough back for the helicopter beside the body.
inline constexpr float kHelipadCameraDistance = 6.0f;

}  // namespace content
