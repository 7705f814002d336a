#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace content::ui {

// The car radio of the game scene: the radio manager with its stations of synthesised tracks, and its
// panel at the top of the screen under `game` (hidden until the radio plays) with the station's name. The
// "Radio" axis changes station: forward for the next, back for the previous (the desktop keys . and ,).
// The music player it plays through is made here too when the scene was started without the menu.
void BuildCarRadio(const engine::Ref<engine::Transform>& game);

}  // namespace content::ui
