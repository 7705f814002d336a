/*
 * Loads the shared third-person table at distance 10, Sprint at 7.5, Ragdoll at 7.
 */
#include "game/camera/config/ThirdPersonConfigGIANT.h"

#include "game/camera/config/ThirdPersonConfig.h"

namespace Game::Character::Config {

void ThirdPersonConfigGIANT::LoadDefault() {
    Load(ThirdPersonConfig::BuildPresets(10.0f, 7.5f, 7.0f));
}

}  // namespace Game::Character::Config
