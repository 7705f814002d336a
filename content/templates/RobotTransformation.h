#pragma once

#include "engine/core/GameObject.h"

namespace content {

// Gives a player robot body its transformation into the "TransformerCar" and back: the transformer, the
// transformation model in the body's colour, the box that grows to the car's size (its object
// "TransformationCollider") and the layers that refuse the car. The robot's model is its "metarig". The
// scene hands it the movement stick and the refusal text. Needs the vehicle templates.
void AddRobotTransformation(engine::GameObject& body);

}  // namespace content
