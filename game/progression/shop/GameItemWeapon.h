#pragma once

#include "engine/core/Ref.h"
#include "game/progression/shop/GameItem.h"

namespace Game::Weapons {
class Weapon;
}

namespace Game::Shop {

// A weapon item: the template of the weapon it puts in a slot.
class GameItemWeapon : public GameItem {
    ENGINE_COMPONENT(GameItemWeapon)

public:
    engine::Ref<Weapons::Weapon> Weapon;
};

}  // namespace Game::Shop
