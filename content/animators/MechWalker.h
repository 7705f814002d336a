#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace content {

// Metres per second and degrees per second of a mech's walk and turns.
inline constexpr float kMechWalkSpeed = 2.5f;
inline constexpr float kMechWalkBackSpeed = 1.2f;
inline constexpr float kMechTurnRate = 45.0f;
// Seconds of the turn steps, the rise and the sit-down.
inline constexpr float kMechTurn90Seconds = 1.2f;
inline constexpr float kMechTurn180Seconds = 2.0f;
inline constexpr float kMechRiseSeconds = 1.5f;
// Metres the hull sinks when the mech sits.
inline constexpr float kMechSitDrop = 1.2f;

// The parts of a mech's rig that the clips move: the hull (sinking as the mech sits, dipping for the
// shooting pose) and the legs, each a hip above a knee. Legs on the left swing against those on the right.
struct MechRig {
    std::string hull;
    float hullHeight = 0.0f;
    std::vector<std::string> leftHips;
    std::vector<std::string> rightHips;
    std::vector<std::string> knees;
};

// A walking mech's states, moving the mech by root motion along its local backward axis (the way its
// model faces): "Sitting" (the default) until the trigger "Up" raises it into "Locomotion" (a blend on
// "Turn" and "Forward" of standing, walking, walking back and turning on the spot); the triggers "Right90",
// "Left90" and "Turn180" turn it by a step, "Down" sits it down from anywhere, and the bool "MakeShoot"
// holds it in the shooting pose while it stands.
std::shared_ptr<engine::anim::AnimatorController> MechWalkerController(const MechRig& rig);

}  // namespace content
