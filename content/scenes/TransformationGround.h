#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Transformer;

// The game scene's part of the robot's transformation: the alley too narrow for the car form, and the
// controls and the message the robot's transformer uses.
namespace content::transformation {

// Two walls 4 high and 6 long along X, 1.5 m apart, centred on (10, -52): narrower than the car form.
engine::Ref<engine::GameObject> AddAlley();
// The transformer of the body gets the on-foot movement stick and the refusal text; the "Transformation"
// buttons of the on-foot panel and of the car panel ask it to transform.
void WireTransformation(const engine::Ref<engine::Transform>& game, const engine::Ref<engine::GameObject>& body);

}  // namespace content::transformation
