#pragma once

#include "game/camera/effects/RandomShake.h"

namespace Game::Character::CameraEffects {

// The rumble while sprinting.
class SprintShake : public RandomShake {
    ENGINE_COMPONENT(SprintShake)
};

}  // namespace Game::Character::CameraEffects
