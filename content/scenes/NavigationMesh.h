#pragma once

#include "engine/nav/NavMeshBuildSettings.h"

namespace content {

// The game scene's navigation mesh, built from the static geometry of the loaded scenes (the ground, the
// roads, the camps, the buildings and blocks) for NPCs of a grown man's size, once the scene being built
// has loaded: its objects are only then awake, whatever block adds them after this call.
void AddNavigationMesh();

// The same mesh, built now from what is awake, in place of any mesh loaded before.
void BuildNavigationMesh();

// The mesh's settings: agents of a grown man's size on a grid coarse enough to build at every load.
engine::nav::NavMeshBuildSettings NavigationMeshSettings();

}  // namespace content
