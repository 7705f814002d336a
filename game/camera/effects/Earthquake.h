/*
 * A shake component that takes its settings and state from RandomShake.
 */
#pragma once

#include "game/camera/effects/RandomShake.h"

namespace Game::Character::CameraEffects {

// An earthquake.
class Earthquake : public RandomShake {
    ENGINE_COMPONENT(Earthquake)
};

}  // namespace Game::Character::CameraEffects
