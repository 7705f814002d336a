#pragma once

#include "game/progression/shop/GameItem.h"

// An item worn on the body. So far only what the superpowers' related skins need: its identity.
class GameItemSkin : public Game::Shop::GameItem {
    ENGINE_COMPONENT(GameItemSkin)
};
