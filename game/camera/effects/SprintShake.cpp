/*
 * Each update passes the last diff back into the inherited rotation shake.
 */
#include "game/camera/effects/SprintShake.h"

namespace Game::Character::CameraEffects {

void SprintShake::OnUpdate() {
    size = Faded(Size);
    diff = ShakeRotation(size, Speed, diff);
}

}  // namespace Game::Character::CameraEffects
