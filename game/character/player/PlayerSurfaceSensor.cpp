/*
 * Each physics step refreshes the surface readings first, then gives the water height to the
 * underwater effect if it is above the default height, and runs the drowning check for a player in
 * a vehicle; with no player it stops after the refresh.
 */
#include "game/character/player/PlayerSurfaceSensor.h"

#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/weapons/ambient/UnderwaterEffect.h"

namespace Game::Character {

void PlayerSurfaceSensor::FixedUpdate() {
    CheckSurface();
    if (!player)
        return;
    // The camera looks for the surface the player is above or in.
    if (CurrWaterSurfaceHeight() > defaultSurfaceHeight) {
        if (GlobalComponent::UnderwaterEffect* underwater = GlobalComponent::UnderwaterEffect::Instance())
            underwater->SetDepth(CurrWaterSurfaceHeight());
    }
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions != nullptr && interactions->inVehicle)
        player->CheckDrowning();
}

}  // namespace Game::Character
