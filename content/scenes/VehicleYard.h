#pragma once

namespace content::yard {

// The vehicle yard of the test ground, south of the start. Each block stands where the test ground's plan
// puts it:
// - the car park: bays at (-6, -30), (0, -30) and (6, -30) with a car in each, facing -Z, taken from their
//   pools by the bays' respawners when the scene starts, and the bay wall 0.3 m from the left side of the car at (6, -30), which
//   blocks its driver's door;
// - the test straight: a 10 m lane along z = -40 from x = -20 to 80, a 2 kg cone at (20, -40), a 12 degree
//   car ramp at (40, -40) rising towards +X, and the crash wall across the lane's end at x = 80;
// - the lake: water from y = -0.2 down to a floor at -2.5 over x 50 .. 70, z -75 .. -55 (the ground's
//   hole), a 10 degree ramp down from its north rim at x 51 .. 57, and a 6 x 6 shaft in its south-east
//   corner down to -18.
void AddCarPark();
void AddTestStraight();
void AddLake();

// The lake's hole in the ground, for the ground's builder: x from kLakeWest to kLakeEast, z from
// kLakeSouth to kLakeNorth.
inline constexpr float kLakeWest = 50.0f;
inline constexpr float kLakeEast = 70.0f;
inline constexpr float kLakeSouth = -75.0f;
inline constexpr float kLakeNorth = -55.0f;

}  // namespace content::yard
