#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace content {

// The helipad of the test ground: a 12 x 12 pad at (-40, -62) with the helicopter on it, facing +Z, taken
// from its pool by the pad's respawner when the scene starts; and the helicopter panel's get-out button,
// which leaves the helicopter. `game` is the scene's "UI/Canvas/Game".
void AddHelipad(const engine::Ref<engine::Transform>& game);

inline constexpr float kHelipadX = -40.0f;
inline constexpr float kHelipadZ = -62.0f;
inline constexpr float kHelipadSize = 12.0f;
// Metres: the pad's top above the ground.
inline constexpr float kHelipadHeight = 0.2f;

}  // namespace content
