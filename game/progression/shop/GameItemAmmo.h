#pragma once

#include "game/progression/shop/GameItem.h"
#include "game/weapons/AmmoTypes.h"

namespace Game::Shop {

// An ammunition item: one pack of its kind. Its bought amount in the coins table is the player's stock of
// that kind.
class GameItemAmmo : public GameItem {
    ENGINE_COMPONENT(GameItemAmmo)

public:
    Weapons::AmmoTypes AmmoType = Weapons::AmmoTypes::None;
};

}  // namespace Game::Shop
