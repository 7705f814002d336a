/*
 * Points the inherited third-person camera at its own presets: the ThirdPersonConfigBIG component
 * found beside the mode.
 */
#include "game/camera/modes/ThirdPersonCameraModeBIG.h"

#include "game/camera/config/ThirdPersonConfigBIG.h"

namespace Game::Character::Modes {

engine::Ref<Config::Config> ThirdPersonCameraModeBIG::FindConfiguration() const {
    return GetComponent<Config::ThirdPersonConfigBIG>();
}

}  // namespace Game::Character::Modes
