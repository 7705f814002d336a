#pragma once

namespace content::yard {

// The two-wheelers beside the car park: a motorbike at (-14, -30) and a bicycle at (-18, -30), facing -Z
// towards the test straight like the cars, taken from their pools by their spots' respawners when the
// scene starts. A civilian rides the motorbike: the player climbing on throws it off.
void AddTwoWheelers();

inline constexpr float kMotorbikeX = -14.0f;
inline constexpr float kBicycleX = -18.0f;
inline constexpr float kTwoWheelersZ = -30.0f;

}  // namespace content::yard
