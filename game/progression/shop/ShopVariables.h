#pragma once

#include <cstdint>
#include <string>

namespace Game::Shop {

// The shop data of an item. So far its name and the amounts that giving it counts.
struct ShopVariables {
    // What the shop and the message log call it.
    std::string Name;
    // Units added by one purchase or gift (the rounds of an ammunition pack).
    int32_t PerStackAmount = 1;
    // 0: no limit; 1: a unique item, given once.
    int32_t MaxAmount = 0;
};

}  // namespace Game::Shop
