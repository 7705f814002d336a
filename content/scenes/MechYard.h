#pragma once

namespace content::yard {

// The mechs' part of the tank and mech yard, south-west of the vehicle yard: the bigfoot mech at
// (-70, -70) and the spider at (-55, -64), each taken from its pool by a respawner when the scene starts,
// and the spider's slope: 10 x 10 at (-55, -75), rising at 15 degrees towards -Z (the way the mechs face
// once driven), its low edge flush with the ground.
void AddMechYard();

inline constexpr float kMechX = -70.0f;
inline constexpr float kMechZ = -70.0f;
inline constexpr float kSpiderX = -55.0f;
inline constexpr float kSpiderZ = -64.0f;
inline constexpr float kMechSlopeX = -55.0f;
inline constexpr float kMechSlopeZ = -75.0f;
inline constexpr float kMechSlopeAngle = 15.0f;

}  // namespace content::yard
