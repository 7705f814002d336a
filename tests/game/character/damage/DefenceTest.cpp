/*
 * Checks the table of defence values per damage type: how duplicates are read and written, how
 * values are clamped, and how two tables are merged, added, subtracted and scaled.
 */
#include "game/character/damage/Defence.h"

#include <gtest/gtest.h>

namespace {

// Fills the list directly, past SetValue, so a test can hold duplicates as designer data might.
Defence Of(std::vector<Defence::DefencePrimitive> entries) {
    Defence defence;
    defence.defencePrimitives = std::move(entries);
    return defence;
}

TEST(Defence, TheLastDesignerEntryIsReadAndTheFirstIsWritten) {
    Defence defence = Of({{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.4f}});
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 0.4f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Water), 0.0f);
    defence.SetValue(DamageType::Bullet, 0.9f);
    EXPECT_FLOAT_EQ(defence.defencePrimitives[0].DefenceMultiplier, 0.9f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 0.4f);
}

TEST(Defence, WrittenValuesAreClampedToTheLimits) {
    Defence defence;
    defence.SetValue(DamageType::Bullet, 1.5f);
    defence.SetValue(DamageType::Energy, -0.5f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 1.0f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Energy), 0.0f);
}

TEST(Defence, SetKeepsTheTypesTheOtherLacks) {
    Defence defence = Of({{DamageType::Bullet, 0.3f}});
    defence.Set(Of({{DamageType::Explosion, 0.6f}}));
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 0.3f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Explosion), 0.6f);
}

// Both results get a maximum of 1 + 1 = 2; under the old limit 0.8 + 0.6 would be cut from 1.4 to
// 1. Energy is missing from `a`, so 0 - 0.2 is clamped to 0.
TEST(Defence, SumsAndDifferencesAddTheLimitsAndLeaveTheOperands) {
    const Defence a = Of({{DamageType::Bullet, 0.8f}});
    const Defence b = Of({{DamageType::Bullet, 0.6f}, {DamageType::Energy, 0.2f}});
    const Defence sum = a + b;
    const Defence difference = a - b;
    EXPECT_FLOAT_EQ(sum.MinLimit, 0.0f);
    EXPECT_FLOAT_EQ(sum.MaxLimit, 2.0f);
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Bullet), 1.4f);
    EXPECT_FLOAT_EQ(difference.MaxLimit, 2.0f);
    EXPECT_NEAR(difference.GetValue(DamageType::Bullet), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(difference.GetValue(DamageType::Energy), 0.0f);
    EXPECT_FLOAT_EQ(a.GetValue(DamageType::Bullet), 0.8f);
    EXPECT_FLOAT_EQ((a * 0.5f).GetValue(DamageType::Bullet), 0.4f);
}

}  // namespace
