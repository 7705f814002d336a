#include "game/progression/shop/PlayerStoreProfile.h"

#include "game/core/save/BaseProfile.h"

namespace Game::Shop {

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(loadoutSavingKey);
}

}  // namespace Game::Shop
