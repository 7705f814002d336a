#pragma once

#include "engine/core/GameObject.h"

#include <string_view>

namespace content {

// "TransformerTank": the player robot's tank form, a tank of the yard tank's build (hull, tracks, hatch,
// turret and its gun) whose vehicle component is the transformer's tank form: entered at once, carrying
// the robot's health. Spawn it from its pool. Registering again leaves the template as it is.
void RegisterTransformerTankTemplate();

// Gives a player robot body its transformation into the "TransformerTank" and back, as the robot's car
// form is given (the transformer, its model and the box that grows to the tank's size, measured in the
// world whatever the body's scale). Call once the body has its scale.
void AddTankTransformation(engine::GameObject& body);

inline constexpr std::string_view kTransformerTankTemplate = "TransformerTank";

}  // namespace content
