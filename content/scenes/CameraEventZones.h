#pragma once

namespace content {

// The test ground's camera event zones: on the rope tower's top the view draws back over the ground while
// the player stands there (smoothly, and back on leaving), and the top trembles underfoot on arrival.
void AddCameraEventZones();

// What the zone on the tower's top sets the third-person distance to.
inline constexpr float kTowerTopCameraDistance = 8.0f;

}  // namespace content
