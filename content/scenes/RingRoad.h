#pragma once

namespace content::ring {

// The ring road of the test ground and what drives it, where the test ground's plan puts them:
// - the road: 10 m lanes along z = -90 (x -90 .. 90), x = 90, z = 90 and x = -90, drawn on the flat ground
//   (which carries them and the navigation mesh);
// - the traffic manager's chasing cars: a police car that comes in at (80, -90), heading west, while the
//   player is wanted, and an enemy transformer car that comes in at (-90, -60), heading south, and tours
//   the ring anticlockwise seen from above (east along the south lane), until it finds the player standing still beside it and turns
//   into a hostile robot;
// - the garage spot at (-30, -30): the main vehicle's respawner and the garage sensor's volume over it.
// Needs the vehicle, NPC and traffic blocks of the scene.
void AddRingRoad();

inline constexpr float kRingHalfSize = 90.0f;
inline constexpr float kLaneWidth = 10.0f;
inline constexpr float kCopSpawnX = 80.0f;
inline constexpr float kTransformerSpawnZ = -60.0f;
inline constexpr float kGarageX = -30.0f;
inline constexpr float kGarageZ = -30.0f;

}  // namespace content::ring
