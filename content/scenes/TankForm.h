#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace content::transformation {

// The robot's tank form among the player's forms gets what the robot's transformer got from the scene (the
// on-foot movement stick and the refusal texts), and the "Transformation" buttons of the on-foot panel and
// of the tank panel ask it to transform while it is the player's body. Call after WireTransformation.
void WireTankForm(const engine::Ref<engine::Transform>& game, const engine::Ref<engine::GameObject>& robot);

}  // namespace content::transformation
