#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The test ground's blocks for the moves: vaulting, wall climbing, the rope's flight and drag.
// Places and sizes as the test ground's plan gives them.
namespace content::moves {

// Across the way from the start towards +Z at x = 4: vaulted low.
engine::Ref<engine::GameObject> AddLowObstacle();
// Vaulted with the medium vault.
engine::Ref<engine::GameObject> AddMediumObstacle();
// Too high to vault: jump at it, or get refused.
engine::Ref<engine::GameObject> AddHighBlock();
// Climbed from its -Z face, with a flat top to stand on.
engine::Ref<engine::GameObject> AddClimbingWall();
// The rope flies to its faces; climbed onto its flat top.
engine::Ref<engine::GameObject> AddRopeTower();
// Three light props for the rope to drag.
engine::Ref<engine::GameObject> AddLightBoxes();
// A heavy box at rest near the ramp's high end, to roll down onto bodies.
engine::Ref<engine::GameObject> AddHeavyBox();

// All of the above.
void AddMoveBlocks();

}  // namespace content::moves
