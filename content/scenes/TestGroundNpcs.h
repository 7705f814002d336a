#pragma once

namespace content {

// The test ground's NPCs: three of the gang at (-14, -14) and three of the mafia at (18, -18), each
// within 2 m of its side's spot and facing the other side, taken from their pools when the scene starts; with
// the sides' relations and the sector grid they need where the scene has none yet.
void AddTestGroundNpcs();

}  // namespace content
