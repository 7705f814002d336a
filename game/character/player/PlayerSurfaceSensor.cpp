#include "game/character/player/PlayerSurfaceSensor.h"

#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"

namespace Game::Character {

void PlayerSurfaceSensor::FixedUpdate() {
    CheckSurface();
    if (!player)
        return;
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions != nullptr && interactions->inVehicle)
        player->CheckDrowning();
}

}  // namespace Game::Character
