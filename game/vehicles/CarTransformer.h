#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Vehicle {

// Marks a vehicle as a transformer's car: the player robot's car form or an enemy transformer car. An
// enemy's car takes, when it starts, the stats of the robot it turns into.
class CarTransformer : public engine::Behaviour {
    ENGINE_COMPONENT(CarTransformer)

public:
    // The enemy robot the car turns into; none on the player robot's car form.
    engine::Ref<engine::GameObject> NPCRobotPrefab;

    void Start() override;
};

}  // namespace Game::Vehicle
