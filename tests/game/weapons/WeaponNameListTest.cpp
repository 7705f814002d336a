/*
 * Checks the mapping between weapon values and their names, in which the numbers start below zero
 * and have gaps, so a name cannot be found by using the value as an index.
 */
#include "game/weapons/WeaponNameList.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(WeaponNameList, NamesFollowTheValuesNotTheirPositions) {
    struct Case {
        WeaponNameList value;
        int number;
        std::string_view name;
    };
    const Case cases[] = {
        {WeaponNameList::SuperKick, -11, "SuperKick"}, {WeaponNameList::Ability, -10, "Ability"},
        {WeaponNameList::Any, -2, "Any"},              {WeaponNameList::None, -1, "None"},
        {WeaponNameList::Fists, 0, "Fists"},           {WeaponNameList::Glock, 8, "Glock"},
        {WeaponNameList::Cannon, 29, "Cannon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.value), c.number) << c.name;
        EXPECT_EQ(NameOf(c.value), c.name);
    }
}

TEST(WeaponNameList, ANumberThatNamesNoValueHasNoName) {
    // -12 and 30 lie just outside the range from -11 to 29, while -9, -4 and -3 fall in its gaps.
    for (const int number : {-12, -9, -4, -3, 30})
        EXPECT_TRUE(NameOf(static_cast<WeaponNameList>(number)).empty()) << number;
}

TEST(WeaponNameList, TheStoredKeysAreEveryNameInDeclaredOrder) {
    ASSERT_EQ(WeaponNameListNames.size(), 34u);
    EXPECT_EQ(WeaponNameListNames.front(), "SuperKick");
    // Index and value differ: Any is -2 but sits at index 2, and Fists is 0 but sits at index 4.
    EXPECT_EQ(WeaponNameListNames[2], "Any");
    EXPECT_EQ(WeaponNameListNames[4], "Fists");
    EXPECT_EQ(WeaponNameListNames.back(), "Cannon");
    for (const auto& entry : WeaponNameListEntries)
        EXPECT_EQ(NameOf(entry.value), entry.name);
}

}  // namespace
