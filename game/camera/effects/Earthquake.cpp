/*
 * Fades the shake size, then stores the new offset for the next update.
 */
#include "game/camera/effects/Earthquake.h"

namespace Game::Character::CameraEffects {

void Earthquake::OnUpdate() {
    size = Faded(Size);
    diff = ShakeRotation(size, Speed, diff);
}

}  // namespace Game::Character::CameraEffects
