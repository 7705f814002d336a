#include "game/progression/shop/ShopManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/save/BaseProfile.h"
#include "game/progression/shop/GameItem.h"

namespace Game::Shop {

void ShopManager::ClearBI(bool coinsOnly) {
    BaseProfile::ClearArray(BIKeysArrayName);
    if (!coinsOnly)
        BaseProfile::ClearArray(std::string(GemsPrefix) + std::string(BIKeysArrayName));
}

bool ShopManager::BoughtAlredy(const GameItem& item) {
    const auto listed = [&](const std::string& keysName) {
        const std::vector<int32_t> keys = BaseProfile::ResolveArray<int32_t>(keysName);
        return std::find(keys.begin(), keys.end(), item.ID) != keys.end();
    };
    return listed(std::string(BIKeysArrayName)) ||
           listed(std::string(GemsPrefix) + std::string(BIKeysArrayName));
}

}  // namespace Game::Shop
