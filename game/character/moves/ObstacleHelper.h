#pragma once

#include "engine/core/Vector3.h"
#include "game/character/moves/Obstacle.h"

namespace Game::Character::CharacterController {

// Finds the obstacle in front of a body and grades it by its height above the feet.
class ObstacleHelper {
public:
    // Upper bounds of the grades, metres above the feet.
    static constexpr float HeightObstacleLow = 1.0f;
    static constexpr float HeightObstacleMid = 1.5f;
    static constexpr float HeightObstacleHigh = 3.0f;
    // Head-room needed above the top.
    static constexpr float HeightCharacter = 2.0f;
    // A face is steep enough to be an obstacle when dot(normal, up) is below this.
    static constexpr float MaxFaceUpDot = 0.2f;

    // A steep face within `maxDistance` along `dir` (probed half a metre above `pos`) and its top, probed
    // from `maxHeight` above the face; the zero record when either probe finds nothing.
    static Obstacle FindObstacle(const engine::Vector3& pos, const engine::Vector3& dir, float maxDistance,
                                 float maxHeight, int layerMask);
    static ObstacleType GetType(const engine::Vector3& ground, const engine::Vector3& wall);
};

}  // namespace Game::Character::CharacterController
