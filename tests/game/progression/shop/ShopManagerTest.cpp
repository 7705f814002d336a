#include "game/progression/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/save/BaseProfile.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

class ShopManager : public game_test::SaveStoreFixture {};

TEST_F(ShopManager, ClearingTheBoughtItemsLeavesTheValueArrays) {
    for (const char* array :
         {"BoughtItemsKeys", "BoughtItemsValues", "GemsBoughtItemsKeys", "GemsBoughtItemsValues"}) {
        BaseProfile::StoreArray(std::vector<int32_t>{11, 12}, array);
    }
    Game::Shop::ShopManager::ClearBI(true);
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("BoughtItemsKeys").empty());
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys").size(), 2u);

    Game::Shop::ShopManager::ClearBI(false);
    Restart();
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys").empty());
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("BoughtItemsValues").size(), 2u);
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsValues").size(), 2u);
}

}  // namespace
