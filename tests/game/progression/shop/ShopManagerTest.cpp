/*
 * Checks the record of bought items, kept in two tables, one for coins and one for gems. Each
 * table is stored as an array of item keys and an array of amounts, matched by position. The tests
 * fill the arrays directly or change amounts through the shop, then restart and read back what
 * reached the store.
 */
#include "game/progression/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/progression/shop/GameItem.h"
#include "tests/game/core/save/SaveStoreFixture.h"
#include "tests/game/core/save/StoreCommits.h"

namespace {

class ShopManager : public game_test::SaveStoreFixture {};

TEST_F(ShopManager, ClearingTheBoughtItemsLeavesTheValueArrays) {
    for (const char* array :
         {"BoughtItemsKeys", "BoughtItemsValues", "GemsBoughtItemsKeys", "GemsBoughtItemsValues"}) {
        BaseProfile::StoreArray(std::vector<int32_t>{11, 12}, array);
    }
    // The flag runs opposite to the one of GetBIValue: true clears the coins table here, while
    // true reads the gems table there.
    Game::Shop::ShopManager::ClearBI(true);
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("BoughtItemsKeys").empty());
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys").size(), 2u);

    Game::Shop::ShopManager::ClearBI(false);
    Restart();
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys").empty());
    // Only the keys are removed. An amount without its key is not found, so the item counts as not
    // bought although the value arrays keep both entries.
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("BoughtItemsValues").size(), 2u);
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsValues").size(), 2u);
}

TEST_F(ShopManager, TheBoughtAmountsAreReadFromTheStoreOnFirstUseAndEveryChangeStoresBothTables) {
    using Shop = Game::Shop::ShopManager;
    // Position pairs the arrays: item 7 has an amount of 30 and item 8 has 1.
    BaseProfile::StoreArray(std::vector<int32_t>{7, 8}, "BoughtItemsKeys");
    BaseProfile::StoreArray(std::vector<int32_t>{30, 1}, "BoughtItemsValues");
    BaseProfile::StoreArray(std::vector<int32_t>{9}, "GemsBoughtItemsKeys");
    BaseProfile::StoreArray(std::vector<int32_t>{2}, "GemsBoughtItemsValues");
    // Nothing has loaded the tables yet, so this first read has to fetch them from the store.
    EXPECT_EQ(Shop::GetBIValue(7, false), 30);
    EXPECT_EQ(Shop::GetBIValue(9, true), 2);
    EXPECT_EQ(Shop::GetBIValue(9, false), 0) << "absent from the coins table";

    // Without a flag the amount goes to the coins table. The earlier entries of both tables must
    // still be there after the restart.
    Shop::SetBIValue(11, 5);
    Restart();
    Shop::LoadBI();
    EXPECT_EQ(Shop::GetBIValue(11, false), 5);
    EXPECT_EQ(Shop::GetBIValue(7, false), 30);
    EXPECT_EQ(Shop::GetBIValue(9, true), 2);

    const auto item = engine::GameObject::Create("Item")->AddComponent<Game::Shop::GameItem>();
    item->ID = 7;
    item->ShopVariables.PerStackAmount = 30;
    // Adds one stack to what is owned: 30 + 30 = 60.
    Shop::Give(*item, true);
    EXPECT_EQ(Shop::GetBIValue(7, false), 60);
    item->ID = 8;
    // One of item 8 is already owned, which is the maximum. The stack size is still 30, so a
    // second gift would show as more than 1.
    item->ShopVariables.MaxAmount = 1;
    Shop::Give(*item, true);
    EXPECT_EQ(Shop::GetBIValue(8, false), 1) << "a unique item is given once";

    Shop::ClearBI(true);
    EXPECT_EQ(Shop::GetBIValue(7, false), 0) << "a new game starts without what was bought with money";
    EXPECT_EQ(Shop::GetBIValue(9, true), 2);
}

// A kill between the key array and the amounts would leave a new item listed as bought with none of it:
// never owned, never offered again.
TEST_F(ShopManager, ANewItemReachesTheDiskWithItsAmountInOneCommit) {
    using Shop = Game::Shop::ShopManager;
    // Done before the counter is read, so its own commits stay out of the difference. It also
    // gives the table an older entry that the new item must not disturb.
    Shop::SetBIValue(7, 30);
    const auto item = engine::GameObject::Create("Item")->AddComponent<Game::Shop::GameItem>();
    item->ID = 12;
    item->ShopVariables.PerStackAmount = 1;
    const int before = game_test::StoreCommits();
    Shop::Give(*item, false);
    EXPECT_EQ(game_test::StoreCommits() - before, 1);
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
    // The restart makes the amounts come from the disk and not from the tables in memory.
    Restart();
    Shop::LoadBI();
    EXPECT_EQ(Shop::GetBIValue(12, false), 1);
    EXPECT_EQ(Shop::GetBIValue(7, false), 30);
}

}  // namespace
