/*
 * Points the inherited third-person camera at its own presets: the ThirdPersonConfigGIANT
 * component found beside the mode.
 */
#include "game/camera/modes/ThirdPersonCameraModeGIANT.h"

#include "game/camera/config/ThirdPersonConfigGIANT.h"

namespace Game::Character::Modes {

engine::Ref<Config::Config> ThirdPersonCameraModeGIANT::FindConfiguration() const {
    return GetComponent<Config::ThirdPersonConfigGIANT>();
}

}  // namespace Game::Character::Modes
