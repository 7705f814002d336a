/*
 * Points the inherited third-person camera at its own presets: the ThirdPersonConfigTANK component
 * found beside the mode.
 */
#include "game/camera/modes/ThirdPersonCameraModeTANK.h"

#include "game/camera/config/ThirdPersonConfigTANK.h"

namespace Game::Character::Modes {

engine::Ref<Config::Config> ThirdPersonCameraModeTANK::FindConfiguration() const {
    return GetComponent<Config::ThirdPersonConfigTANK>();
}

}  // namespace Game::Character::Modes
