#pragma once

#include "engine/core/Vector3.h"
#include "game/character/moves/ObstacleType.h"

namespace Game::Character::CharacterController {

// An obstacle found in front of a body. The all-zero record stands for none.
struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    // The top of the obstacle.
    engine::Vector3 WallPoint;
    // Normal of its front face.
    engine::Vector3 WallNormal;
    // Length of the downward probe from its start to the top.
    float Height = 0.0f;
    // Forward distance to the face.
    float Distance = 0.0f;
};

}  // namespace Game::Character::CharacterController
