/*
 * Checks that the loadout outlives a restart as one string under its saving key, and that a reset
 * of the statics empties the copy in memory.
 */
#include "game/progression/shop/PlayerStoreProfile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StaticReset.h"
#include "game/core/save/BaseProfile.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using Profile = Game::Shop::PlayerStoreProfile;

class PlayerStoreProfile : public game_test::SaveStoreFixture {};

TEST_F(PlayerStoreProfile, TheLoadoutIsStoredByItsSlotKeysAndANewEngineStartsWithoutIt) {
    // Given in reverse order on purpose: the stored string lists WeaponSlot1 first, and a slot
    // holding 0 is still written.
    Profile::CurrentLoadout.Weapons = {{"WeaponSlot2", 12}, {"WeaponSlot1", 0}};
    Profile::SaveLoadout();
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue<std::string>(Profile::loadoutSavingKey, ""),
              "WeaponSlot1:0,WeaponSlot2:12,ActiveSuperpowers:0;0;0,PasiveSuperpowers:0;0;0;0;0");

    // As each new engine resets the statics: one test's weapons never reach the next.
    engine::StaticReset::ResetAll();
    EXPECT_TRUE(Profile::CurrentLoadout.Weapons.empty());
}

}  // namespace
