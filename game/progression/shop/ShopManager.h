#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/core/StaticReset.h"

namespace Game::Shop {
class GameItem;
}

namespace Game::Shop {

// The shop and the tables of what the player bought. So far the two bought-item tables, their stored form
// and giving an item into them; buying, equipping and the shop screen are not built.
class ShopManager {
public:
    // Each bought-item table is stored as a key array and a value array; the gems table's names start
    // with GemsPrefix.
    static constexpr std::string_view BIKeysArrayName = "BoughtItemsKeys";
    static constexpr std::string_view BIValuesArrayName = "BoughtItemsValues";
    static constexpr std::string_view GemsPrefix = "Gems";

    // Item identifier to amount, shared by the whole process; loaded from the store on first use.
    static std::map<int32_t, int32_t>& BoughtItemsCoins();
    static std::map<int32_t, int32_t>& BoughtItemsGems();

    // Replaces both tables with what the store holds (a missing key array is an empty table).
    static void LoadBI();
    // Stores both tables, each as its key and value arrays.
    static void SaveBI();
    // The amount under `id` in the gems or the coins table; 0 when absent.
    static int32_t GetBIValue(int32_t id, bool inGems);
    // Sets the amount under `id` in the coins table and stores both tables.
    static void SetBIValue(int32_t id, int32_t value);
    // Adds one stack of the item to the coins table without payment (a unique item already there is
    // ignored) and stores the tables; an ammunition item then reloads its container from the new amount.
    // `onBuy` marks a purchase.
    static void Give(const GameItem& item, bool onBuy);

    // Clears the stored key array of the coins table and, unless `coinsOnly`, of the gems table. The value
    // arrays stay: without keys the next load finds no entries, and the next store rewrites both. The
    // tables in memory are read again from the store on their next use, so a new game starts from what
    // the store now holds.
    static void ClearBI(bool coinsOnly);
    // The item is in the stored coins or gems table.
    static bool BoughtAlredy(const GameItem& item);

private:
    static void ResetStatics();
    static void EnsureLoaded();

    static std::map<int32_t, int32_t> boughtItemsCoins;
    static std::map<int32_t, int32_t> boughtItemsGems;
    static bool loaded;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Shop
