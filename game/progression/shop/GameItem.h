#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/progression/shop/ShopVariables.h"

namespace Game::Shop {

// An item of the shop: what a bought-items table counts under its identifier.
class GameItem : public engine::Behaviour {
    ENGINE_COMPONENT(GameItem)

public:
    int32_t ID = 0;
    Shop::ShopVariables ShopVariables;
};

}  // namespace Game::Shop
