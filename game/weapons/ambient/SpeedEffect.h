#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::physics {
class Rigidbody;
}

namespace Game::Character::CharacterController {
class Player;
}

// Speed lines around the view: above a walking pace the object moves forward along its parent's z axis
// (the camera's) with the player body's speed and shivers in a small roll, and its lines jitter along
// theirs; slower, it stays back, where its lines are out of sight.
class SpeedEffect : public engine::Behaviour {
    ENGINE_COMPONENT(SpeedEffect)

public:
    std::vector<engine::Ref<engine::Transform>> lines;
    float minZPos = -8.0f;
    float maxZPos = -4.0f;
    float lineLocalZPos = 10.0f;
    float deltaZ = 0.5f;
    // Degrees.
    float deltaRot = 0.5f;
    // Metres per second.
    float velocityForMaxEffect = 20.0f;
    float velocityForEnableEffect = 5.0f;
    // The current player body's; taken again when the player changes bodies.
    engine::Ref<engine::physics::Rigidbody> playerRbody;

    void Start() override;
    void Update() override;
    void RandomizeLinesZPositions();

private:
    void FollowCurrentBody();

    engine::Ref<Game::Character::CharacterController::Player> body;
};
