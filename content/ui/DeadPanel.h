#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace content::ui {

// The player's death sequence in the game scene. Beside `game` (the scene's "UI/Canvas/Game") goes the
// hidden "DeadPanel": a black "BlackScreen" over the view, the typed "DeadMessage" and a second black
// "BlackScreen2" over everything. The world object "PlayerDieManager" runs the sequence: its panel manager
// shows the game screen from the start and the dead panel instead when the player dies, and its scene
// loader loads the game scene again at the end.
void AddPlayerDeath(const engine::Ref<engine::Transform>& game);

}  // namespace content::ui
