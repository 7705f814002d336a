/*
 * Looks up the current camera mode's type in the component's list to decide whether the camera may
 * pass through its object.
 */
#include "game/camera/collision/IgnoreCollision.h"

#include <algorithm>

#include "game/camera/modes/CameraManager.h"

namespace Game::Character::CollisionSystem {

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
    if (NeededCameraMods.empty())
        return true;
    const auto mode = CameraManager::Instance().GetCurrentCameraMode();
    // With no current mode, a restricted marker does not apply.
    if (!mode)
        return false;
    return std::find(NeededCameraMods.begin(), NeededCameraMods.end(), mode->Type()) !=
           NeededCameraMods.end();
}

}  // namespace Game::Character::CollisionSystem
