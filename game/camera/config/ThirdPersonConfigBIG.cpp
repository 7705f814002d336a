/*
 * Loads the shared third-person table with a distance of 2 for every preset.
 */
#include "game/camera/config/ThirdPersonConfigBIG.h"

#include "game/camera/config/ThirdPersonConfig.h"

namespace Game::Character::Config {

void ThirdPersonConfigBIG::LoadDefault() {
    Load(ThirdPersonConfig::BuildPresets(2.0f, 2.0f, 2.0f));
}

}  // namespace Game::Character::Config
