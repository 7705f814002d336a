#pragma once

namespace content {

// The test ground's weapon targets: a standing humanoid at (0, 20) facing the start point and a box at
// (3, 20) that sparks where it is hit; and the scene's shot visuals.
void AddWeaponTargets();

}  // namespace content
