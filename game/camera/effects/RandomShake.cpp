/*
 * Replaces the last random turn with a new one scaled by the fades.
 */
#include "game/camera/effects/RandomShake.h"

namespace Game::Character::CameraEffects {

void RandomShake::OnUpdate() {
    size = Faded(Size);
    diff = ShakeRotation(size, Speed, diff);
}

}  // namespace Game::Character::CameraEffects
