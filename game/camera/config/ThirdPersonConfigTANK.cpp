/*
 * Loads the shared third-person table with long distances: 10, 7.5 sprinting, 7 as ragdoll.
 */
#include "game/camera/config/ThirdPersonConfigTANK.h"

#include "game/camera/config/ThirdPersonConfig.h"

namespace Game::Character::Config {

void ThirdPersonConfigTANK::LoadDefault() {
    Load(ThirdPersonConfig::BuildPresets(10.0f, 7.5f, 7.0f));
}

}  // namespace Game::Character::Config
