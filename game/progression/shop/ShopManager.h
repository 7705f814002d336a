#pragma once

#include <string_view>

namespace Game::Shop {
class GameItem;
}

namespace Game::Shop {

// The shop and the tables of what the player bought. So far only the clearing of the stored tables.
class ShopManager {
public:
    // Each bought-item table is stored as a key array and a value array; the gems table's names start
    // with GemsPrefix.
    static constexpr std::string_view BIKeysArrayName = "BoughtItemsKeys";
    static constexpr std::string_view BIValuesArrayName = "BoughtItemsValues";
    static constexpr std::string_view GemsPrefix = "Gems";

    // Clears the stored key array of the coins table and, unless `coinsOnly`, of the gems table. The value
    // arrays stay: without keys the next load finds no entries, and the next store rewrites both.
    static void ClearBI(bool coinsOnly);
    // The item is in the stored coins or gems table.
    static bool BoughtAlredy(const GameItem& item);
};

}  // namespace Game::Shop
