/*
 * Grades of an obstacle by height, numbered from none to high.
 */
#pragma once

#include <cstdint>

namespace Game::Character::CharacterController {

enum class ObstacleType : int32_t { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

}  // namespace Game::Character::CharacterController
