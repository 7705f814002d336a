/*
 * Keeps two tables of bought amounts by item ID, one for coins and one for gems, in process-wide
 * statics backed by the save store. The two accessors load both tables while the loaded flag is
 * false; Give and SetBIValue then change the coins table in memory and have SaveBI write both
 * tables whole. ClearBI and BoughtAlredy work on the stored key arrays instead of the maps.
 */
#include "game/progression/shop/ShopManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/save/BaseProfile.h"
#include "game/core/save/SaveTransaction.h"
#include "game/progression/ammo/AmmoManager.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/GameItemAmmo.h"

namespace Game::Shop {

std::map<int32_t, int32_t> ShopManager::boughtItemsCoins;
std::map<int32_t, int32_t> ShopManager::boughtItemsGems;
bool ShopManager::loaded = false;
const engine::StaticResetRegistrar ShopManager::s_reset{&ShopManager::ResetStatics};

namespace {

std::string GemsName(std::string_view name) {
    return std::string(ShopManager::GemsPrefix) + std::string(name);
}

// Pairs the arrays by position: keys 7, 9 with values 30, 5 become 7 to 30 and 9 to 5. Surplus
// values are ignored, and a repeated key keeps its last amount.
std::map<int32_t, int32_t> LoadTable(const std::string& keysName, const std::string& valuesName) {
    const std::vector<int32_t> keys = BaseProfile::ResolveArray<int32_t>(keysName);
    const std::vector<int32_t> values = BaseProfile::ResolveArray<int32_t>(valuesName);
    std::map<int32_t, int32_t> table;
    // A value array shorter than its keys (a store cut short) gives the missing amounts as 0.
    for (size_t i = 0; i < keys.size(); ++i)
        table[keys[i]] = i < values.size() ? values[i] : 0;
    return table;
}

void SaveTable(const std::map<int32_t, int32_t>& table, const std::string& keysName,
               const std::string& valuesName) {
    std::vector<int32_t> keys;
    std::vector<int32_t> values;
    keys.reserve(table.size());
    values.reserve(table.size());
    // One pass fills both arrays, so an ID and its amount share an index, which LoadTable relies
    // on.
    for (const auto& [id, amount] : table) {
        keys.push_back(id);
        values.push_back(amount);
    }
    BaseProfile::StoreArray(keys, keysName);
    BaseProfile::StoreArray(values, valuesName);
}

}  // namespace

void ShopManager::ResetStatics() {
    boughtItemsCoins.clear();
    boughtItemsGems.clear();
    loaded = false;
}

void ShopManager::EnsureLoaded() {
    if (!loaded)
        LoadBI();
}

std::map<int32_t, int32_t>& ShopManager::BoughtItemsCoins() {
    EnsureLoaded();
    return boughtItemsCoins;
}

std::map<int32_t, int32_t>& ShopManager::BoughtItemsGems() {
    EnsureLoaded();
    return boughtItemsGems;
}

void ShopManager::LoadBI() {
    boughtItemsCoins = LoadTable(std::string(BIKeysArrayName), std::string(BIValuesArrayName));
    boughtItemsGems = LoadTable(GemsName(BIKeysArrayName), GemsName(BIValuesArrayName));
    loaded = true;
}

// One commit for both tables: a key stored without its amount would read as an item owned 0 times, listed
// as bought and so never given again.
void ShopManager::SaveBI() {
    // Without this, a save made before the first load would overwrite the stored tables with empty
    // maps.
    EnsureLoaded();
    // Must stay a named local ahead of the writes: it lives until the function returns and so
    // spans all four arrays.
    const SaveTransaction together;
    SaveTable(boughtItemsCoins, std::string(BIKeysArrayName), std::string(BIValuesArrayName));
    SaveTable(boughtItemsGems, GemsName(BIKeysArrayName), GemsName(BIValuesArrayName));
}

int32_t ShopManager::GetBIValue(int32_t id, bool inGems) {
    const std::map<int32_t, int32_t>& table = inGems ? BoughtItemsGems() : BoughtItemsCoins();
    // Uses find instead of the index operator, so that asking about an item adds no entry; the
    // next save would store such an entry and the item would count as bought.
    const auto found = table.find(id);
    return found == table.end() ? 0 : found->second;
}

void ShopManager::SetBIValue(int32_t id, int32_t value) {
    BoughtItemsCoins()[id] = value;
    SaveBI();
}

void ShopManager::Give(const GameItem& item, bool) {
    std::map<int32_t, int32_t>& table = BoughtItemsCoins();
    const auto found = table.find(item.ID);
    // The entry decides, not its amount: a unique item listed with 0 is not given again.
    if (found != table.end() && item.ShopVariables.MaxAmount == 1)
        return;
    // With 30 held and a PerStackAmount of 12 the new amount is 42; a first gift gives 12.
    table[item.ID] = (found == table.end() ? 0 : found->second) + item.ShopVariables.PerStackAmount;
    SaveBI();
    // Comes after the table is updated and saved, because the container reloads from the bought
    // amount.
    if (const auto* ammo = dynamic_cast<const GameItemAmmo*>(&item)) {
        if (AmmoManager* manager = AmmoManager::Instance())
            manager->UpdateAmmo(ammo->AmmoType);
    }
}

void ShopManager::ClearBI(bool coinsOnly) {
    BaseProfile::ClearArray(BIKeysArrayName);
    if (!coinsOnly)
        BaseProfile::ClearArray(GemsName(BIKeysArrayName));
    // The next accessor call reloads both tables, so changes in memory that were not saved are
    // dropped, those to the gems table included even when coinsOnly is set.
    loaded = false;
}

// Looks in the store, so an entry added in memory without SaveBI is not seen. Being listed is
// enough: an item stored with amount 0 still gives true.
bool ShopManager::BoughtAlredy(const GameItem& item) {
    const auto listed = [&](const std::string& keysName) {
        const std::vector<int32_t> keys = BaseProfile::ResolveArray<int32_t>(keysName);
        return std::find(keys.begin(), keys.end(), item.ID) != keys.end();
    };
    return listed(std::string(BIKeysArrayName)) || listed(GemsName(BIKeysArrayName));
}

}  // namespace Game::Shop
