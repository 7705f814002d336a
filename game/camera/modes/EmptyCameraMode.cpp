/*
 * Aims the camera once at the look-at point that the base Init has set, then fetches its
 * configuration.
 */
#include "game/camera/modes/EmptyCameraMode.h"

#include "engine/core/Transform.h"
#include "game/camera/config/EmptyConfig.h"

namespace Game::Character::Modes {

void EmptyCameraMode::Init() {
    CameraMode::Init();
    if (SceneCamera)
        SceneCamera->transform().LookAt(cameraTarget);
    config = GetComponent<Config::EmptyConfig>();
}

}  // namespace Game::Character::Modes
